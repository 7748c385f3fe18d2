#pragma once

// The ten-position face's marker corners (top-left), LIFE's first, going round clockwise,
// as its pictures show them: pinned here once for every test that looks at the face, and
// for the page's tests through the web build's test facts (web/page/game_facts.cpp).
struct MarkerCorner {
    int x, y;
};
inline constexpr MarkerCorner kPinnedMarkerCorners[] = {
    {379, 35},  {496, 73},  {569, 173}, {569, 296}, {496, 396},
    {378, 435}, {261, 396}, {188, 296}, {188, 173}, {261, 73}};
inline constexpr int kPinnedMarkerPositions =
    sizeof kPinnedMarkerCorners / sizeof kPinnedMarkerCorners[0];
