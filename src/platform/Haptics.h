#pragma once

#include "platform/RecordedCalls.h"

#include <memory>

// Impact feedback of the phone's taptic engine. A desktop has none, so each impact is
// recorded and logged.
class Haptics
{
public:
    Haptics();

    enum class Impact { light, medium, heavy };

    static std::shared_ptr<Haptics> shared();

    void impactOccurred(Impact style);

    RecordedCalls& recorded() { return m_recorded; }

private:
    RecordedCalls m_recorded;
};
