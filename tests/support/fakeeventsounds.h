#pragma once
// A stand-in for the sound server's event sounds: it notes what was prepared, played and stopped,
// and plays every prepared file for a fixed length.
#include "audio/eventsounds.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>

struct FakeEventServer
{
    QStringList prepared, played; // base names of the files
    int stops = 0;
    EventSounds::Length length{300};
};

class FakeEventSounds : public EventSounds
{
public:
    explicit FakeEventSounds(std::shared_ptr<FakeEventServer> server)
        : m_server(std::move(server))
    {}
    void prepare(const QString &path) override { m_server->prepared << QFileInfo(path).completeBaseName(); }
    std::optional<Length> play(const QString &path) override
    {
        const QString name = QFileInfo(path).completeBaseName();
        if (!m_server->prepared.contains(name))
            return std::nullopt;
        m_server->played << name;
        return m_server->length;
    }
    void stop() override { ++m_server->stops; }

private:
    std::shared_ptr<FakeEventServer> m_server;
};

// Windows made while this lives get the fake event sounds.
struct FakeEventSoundsScope
{
    std::shared_ptr<FakeEventServer> server = std::make_shared<FakeEventServer>();
    FakeEventSoundsScope()
    {
        EventSounds::setFactoryForTesting([s = server] { return std::make_unique<FakeEventSounds>(s); });
    }
    ~FakeEventSoundsScope() { EventSounds::setFactoryForTesting({}); }
    FakeEventSoundsScope(const FakeEventSoundsScope &) = delete;
    FakeEventSoundsScope &operator=(const FakeEventSoundsScope &) = delete;
};
