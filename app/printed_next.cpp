/*
 * Recognises which backlight state of the built-in picture a given picture shows, by comparing one
 * area pixel for pixel, and returns the same area of the English picture in that state, with its
 * position.
 */
#include "app/printed_next.h"

#include "app/built_in_panel_picture.h"
#include "app/lit_panel_picture.h"

namespace dez4 {

PrintedNext PrintedNext::forPicture(const QImage &picture) {
  const QRect area = BuiltInPanelPicture::printedPrefixArea();
  if (picture.isNull() || !picture.rect().contains(area)) return {};
  // QImage comparison includes the format, and lit() gives RGB32 for states 1 and 2.
  const QImage shown = picture.copy(area).convertToFormat(QImage::Format_RGB32);
  for (int state = 0; state <= 2; ++state) {
    if (LitPanelPicture::lit(BuiltInPanelPicture::image(), state).copy(area) != shown) continue;
    return {LitPanelPicture::lit(BuiltInPanelPicture::englishImage(), state).copy(area), area.topLeft()};
  }
  return {};
}

}  // namespace dez4
