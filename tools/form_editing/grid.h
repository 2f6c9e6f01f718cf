#pragma once

namespace form_editing {

// Where moves and sizes land: on the grid, or on any pixel (what holding Alt asks for, and
// what the arrow keys use).
enum class Snap { ToGrid, Off };

inline constexpr int grid_size = 8;

// The grid line nearest to `coordinate`; halfway goes up.
constexpr int snap_to_grid(int coordinate)
{
    const int below = coordinate >= 0 ? coordinate / grid_size * grid_size
                                      : -((-coordinate + grid_size - 1) / grid_size * grid_size);
    return coordinate - below >= grid_size / 2 ? below + grid_size : below;
}

}  // namespace form_editing
