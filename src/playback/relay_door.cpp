#include "playback/relay_door.h"

namespace playback {

struct RelayDoor::Worker {};

RelayDoor::RelayDoor(quint16) {}

RelayDoor::~RelayDoor() = default;

QString RelayDoor::path() const
{
    return {};
}

} // namespace playback
