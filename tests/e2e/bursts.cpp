// Finds the bursts of sound in a recording: e2e_bursts <wave file>
// Prints one line "<start ms> <end ms>" for every stretch where the level stays above the
// threshold, in 10 ms steps; silences shorter than 150 ms inside a burst do not split it.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_bursts <wave file>\n");
        return 2;
    }
    SF_INFO info{};
    SNDFILE *file = sf_open(argv[1], SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "e2e_bursts: %s\n", sf_strerror(nullptr));
        return 2;
    }
    const sf_count_t step = std::max(1, info.samplerate / 100); // 10 ms
    std::vector<float> frames(size_t(step * info.channels));
    std::vector<bool> loud;
    for (sf_count_t got; (got = sf_readf_float(file, frames.data(), step)) > 0;) {
        double sum = 0;
        for (sf_count_t i = 0; i < got * info.channels; ++i)
            sum += double(frames[size_t(i)]) * frames[size_t(i)];
        loud.push_back(std::sqrt(sum / double(got * info.channels)) > 0.01); // about -40 dBFS
    }
    sf_close(file);

    const int bridge = 15; // steps of 10 ms
    int start = -1, lastLoud = -1;
    auto print = [](int from, int to) { std::printf("%d %d\n", from * 10, (to + 1) * 10); };
    for (int i = 0; i < int(loud.size()); ++i) {
        if (!loud[size_t(i)])
            continue;
        if (start >= 0 && i - lastLoud > bridge) {
            print(start, lastLoud);
            start = -1;
        }
        if (start < 0)
            start = i;
        lastLoud = i;
    }
    if (start >= 0)
        print(start, lastLoud);
    return 0;
}
