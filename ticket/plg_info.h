#pragma once

#include <cstdint>

namespace dez4 {

// What a ticket plug-in says about itself, as the support library's entry
// point fills it: fourteen signed 32-bit values, all zeroed by the caller.
// A capability counts only when its field is exactly 1.
struct PlgInfo {
  std::int32_t Reserved = 0;
  std::int32_t PrevWidth = 0;
  std::int32_t PrevHeight = 0;
  std::int32_t CanDate = 0;
  std::int32_t CanTime = 0;
  std::int32_t CanRouteNo = 0;
  std::int32_t CanStopName = 0;
  std::int32_t CanBarcode = 0;
  std::int32_t BarcodeCount = 0;
  std::int32_t RouteMax = 0;
  std::int32_t BarcodeRouteMode = 0;
  std::int32_t StopRangeMin = 0;
  std::int32_t StopRangeMax = 0;
  std::int32_t CorpCount = 0;
};
static_assert(sizeof(PlgInfo) == 56);

}  // namespace dez4
