#pragma once
// A stand-in sound device for tests: it notes every call, plays instantly unless told to hold
// the playback, and hands out whatever capture data the test feeds it.
#include "audio/audioengine.h"
#include "audio/sounddevice.h"

#include <QStringList>
#include <memory>

using namespace Qt::StringLiterals;

struct FakeDevice
{
    QStringList calls;
    bool captureWorks = true;
    bool holdPlayback = false; // a playback lasts until the test clears this
    bool playing = false;
    QByteArray captured; // handed out at the next takeCaptured()
    Sound lastPlayed;
    QList<SoundFormat> prepared;                                    // every prepareOutput, apart from the calls above
    AudioEngine::Response response = AudioEngine::Response::Steady; // the last one set
};

class FakeAudioEngine : public AudioEngine
{
public:
    explicit FakeAudioEngine(std::shared_ptr<FakeDevice> device)
        : m_device(std::move(device))
    {}

    void setResponse(Response response) override { m_device->response = response; }
    void prepareOutput(const SoundFormat &format) override { m_device->prepared << format; }
    bool openOutput(const SoundFormat &format) override
    {
        m_device->calls << u"openOutput %1/%2"_s.arg(format.rate).arg(format.channels);
        return true;
    }
    void closeOutput() override { m_device->calls << u"closeOutput"_s; }
    bool startPlayback(const Sound &sound) override
    {
        m_device->calls << u"startPlayback %1"_s.arg(sound.frames());
        m_device->lastPlayed = sound;
        m_device->playing = true;
        return true;
    }
    bool isPlaying() const override
    {
        if (!m_device->holdPlayback)
            m_device->playing = false; // an unheld sound is over as soon as it is asked about
        return m_device->playing;
    }
    void stopPlayback() override
    {
        if (m_device->playing)
            m_device->calls << u"stopPlayback"_s;
        m_device->playing = false;
    }
    bool openCapture(QString *reason) override
    {
        m_device->calls << u"openCapture"_s;
        if (!m_device->captureWorks)
            *reason = u"no microphone here"_s;
        return m_device->captureWorks;
    }
    int captureRate() const override { return 44100; }
    QByteArray takeCaptured() override { return std::exchange(m_device->captured, {}); }
    void closeCapture() override {}

private:
    std::shared_ptr<FakeDevice> m_device;
};

// Makes every sound device (a media control's too) created while it lives use one fake device.
struct FakeDeviceScope
{
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    FakeDeviceScope()
    {
        SoundDevice::setEngineFactory([d = device] { return std::make_unique<FakeAudioEngine>(d); });
    }
    ~FakeDeviceScope() { SoundDevice::setEngineFactory({}); }
};
