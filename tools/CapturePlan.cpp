/*
 * Turns capture arguments into the device pixel that each picture column and row copies.
 * ParseRect, ParseScale and GuessScale read the rectangle and the scale, and ScaleServed bounds
 * the scale. Axis or Consecutive then lists one device pixel per picture pixel, in picture order.
 */
#include "CapturePlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "DisplayScale.h"

namespace capture {

namespace {

// Inclusive bounds; 16 also caps the Xft.dpi value read, at 96 × 16 = 1536.
constexpr double kMinScale = 1, kMaxScale = 16;

std::optional<double> ParsePositive(std::string_view text, double max) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so " 2", "1,5" or "1.5x" fail.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // "nan" and "inf" parse, but fail the finite check here.
  if (!std::isfinite(value) || value <= 0 || value > max) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The value of "Xft.dpi" in an X resource string (one "name: value" a line).
std::optional<double> XftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  while (!resources.empty()) {
    size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    // Only the first Xft.dpi line counts: an unreadable value there gives nullopt without trying
    // later lines.
    if (line.substr(0, kName.size()) == kName) return ParsePositive(Trim(line.substr(kName.size())), 96 * kMaxScale);
  }
  return std::nullopt;
}

}  // namespace

bool ScaleServed(double scale) { return scale >= kMinScale && scale <= kMaxScale; }

std::optional<Rect> ParseRect(std::string_view text) {
  long values[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
    // An int32_t target makes 99999999999 a range error instead of a wrapped long.
    int32_t value;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc() || next == p) return std::nullopt;
    values[i] = value;
    p = next;
  }
  if (p != end || values[2] < 1 || values[3] < 1) return std::nullopt;
  return Rect{values[0], values[1], values[2], values[3]};
}

std::optional<double> ParseScale(std::string_view text) {
  std::optional<double> scale = ParsePositive(text, kMaxScale);
  // ParsePositive already rejects 0 and values above 16; ScaleServed also rejects 0.5.
  return scale && ScaleServed(*scale) ? scale : std::nullopt;
}

double GuessScale(std::string_view resources, const char* qtScaleFactor) {
  // Xft.dpi 192 with QT_SCALE_FACTOR 1.5 gives 192 / 96 × 1.5 = 3.
  double scale = XftDpi(resources).value_or(96) / 96;
  if (qtScaleFactor) scale *= ParsePositive(qtScaleFactor, kMaxScale).value_or(1);
  return scale;
}

std::vector<long> Axis(long first, long count, int perPoint, double scale) {
  std::vector<long> pixels(size_t(count) * size_t(perPoint));
  for (size_t i = 0; i < pixels.size(); ++i) {
    const long point = first + long(i) / perPoint;
    const long own = fw::DevicePixelAt(double(point), scale);
    const long lastOwn = fw::DevicePixelAt(double(point + 1), scale) - 1;
    // Never a pixel of the next point, which a part of a thin point (scale
    // 1.5) would otherwise take.
    const long atPart = fw::DevicePixelAt(double(first) + double(i) / perPoint, scale);
    // At scale 1.5, picture pixel 1 sits at point 0.5 and would land on device pixel 1, which
    // belongs to point 1; clamping to lastOwn 0 keeps it on point 0.
    pixels[i] = std::max(own, std::min(atPart, lastOwn));
  }
  return pixels;
}

std::vector<long> Consecutive(long first, long count) {
  // A zero or negative count gives an empty list.
  std::vector<long> pixels(size_t(std::max(count, 0L)));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = first + long(i);
  return pixels;
}

}  // namespace capture
