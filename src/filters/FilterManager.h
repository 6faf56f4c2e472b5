#pragma once

// Kept beside the filter screen model; it has no state and no operations.
class FilterManager
{
};
