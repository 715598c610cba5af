// Prints the loudness of a wave file in LUFS (EBU R128, as the program levels its takes):
//   e2e_loudness <wave file>
#include "audio/takeprocessor.h"
#include "data/wavefile.h"

#include <QString>

#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_loudness <wave file>\n");
        return 2;
    }
    const Sound sound = WaveFile::read(QString::fromLocal8Bit(argv[1]));
    const double loudness = TakeProcessor::loudness(sound);
    if (!std::isfinite(loudness)) {
        std::fprintf(stderr, "e2e_loudness: no sound in %s\n", argv[1]);
        return 1;
    }
    std::printf("%.2f\n", loudness);
    return 0;
}
