#pragma once

// The gain-reduction meters' scale, shared by the meter pictures and the background that prints the
// scale under them. The editor sets a meter to (dB of reduction) / 10 and shows frame
// round(value * 100): frame k stands for k / 10 dB, 0.1 dB per frame, full at 10 dB.
namespace meter_scale
{
constexpr int kFrames = 101;
constexpr double kFullScaleDb = 10.0;
constexpr double kWidth = 352.0; // points, one frame's width

// Where the reduction dB ends along the meter, in points from its left edge.
constexpr double XForDb(double db)
{
  return db / kFullScaleDb * kWidth;
}

constexpr double DbForFrame(int frame)
{
  return frame * kFullScaleDb / (kFrames - 1);
}
} // namespace meter_scale
