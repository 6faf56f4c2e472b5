#pragma once

#include "platform/RecordedCalls.h"

#include <memory>

// The system's request for a store review. The desktop build has no store to rate it in, so
// the request is recorded and logged; the system would decide whether to show a prompt anyway.
class StoreReview
{
public:
    StoreReview();

    static std::shared_ptr<StoreReview> shared();

    void requestReview();

    RecordedCalls& recorded() { return m_recorded; }

private:
    RecordedCalls m_recorded;
};
