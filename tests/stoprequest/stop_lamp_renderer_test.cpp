// The とまります lamp's picture, read pixel by pixel.
#include "stoprequest/stop_lamp_renderer.h"

#include <gtest/gtest.h>

namespace dez4::test {
namespace {

// Draws the lamp lit and unlit and judges single pixels by colour and transparency, using ranges
// instead of a stored picture so that small drawing changes pass. Redness is red minus the larger
// of green and blue: (200, 40, 60) gives 140, and a grey gives 0.
int redness(QRgb c) { return qRed(c) - std::max(qGreen(c), qBlue(c)); }

// The pixels of the face's middle band that are near white: the letters.
int whiteLetterPixels(const QImage &image) {
  int count = 0;
  for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
    for (int x = image.width() / 5; x < image.width() * 4 / 5; ++x) {
      const QColor c = QColor::fromRgba(image.pixel(x, y));
      // The lower limits for green and blue let a slightly warm white count as a letter too.
      if (c.red() > 220 && c.green() > 200 && c.blue() > 190) ++count;
    }
  return count;
}

TEST(StopLampRendererTest, lit_glowsBrightRedWithWhiteLetters_out_isDarkWithFaintLetters) {
  const QImage lit = StopLampRenderer::draw(true);
  const QImage out = StopLampRenderer::draw(false);
  ASSERT_EQ(lit.size(), StopLampRenderer::kSize);
  ASSERT_EQ(out.size(), StopLampRenderer::kSize);
  // Left of the letters, inside the face.
  const QPoint face(lit.width() / 8 + 2, lit.height() / 2);
  const QColor litFace = QColor::fromRgba(lit.pixel(face)), outFace = QColor::fromRgba(out.pixel(face));
  EXPECT_GT(litFace.red(), 180);
  EXPECT_GT(redness(litFace.rgb()), 120);
  EXPECT_LT(outFace.red(), 110);
  EXPECT_GT(redness(outFace.rgb()), 15) << "the unlit film is still red";
  EXPECT_GT(whiteLetterPixels(lit), 30);
  EXPECT_EQ(whiteLetterPixels(out), 0);
}

TEST(StopLampRendererTest, roundedOutlineIsTransparent_bezelIsDarkAndOpaque) {
  for (const bool lit : {false, true}) {
    const QImage image = StopLampRenderer::draw(lit);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << lit;
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0) << lit;
    // Row 1 at mid-width lies on the rim, clear of the rounded corners.
    const QRgb bezel = image.pixel(image.width() / 2, 1);
    EXPECT_EQ(qAlpha(bezel), 255) << lit;
    EXPECT_LT(qGray(bezel), 110) << lit;
  }
}

TEST(StopLampRendererTest, anySize_tooSmallIsEmpty) {
  EXPECT_EQ(StopLampRenderer::draw(true, QSize(240, 60)).size(), QSize(240, 60));
  const QImage tiny = StopLampRenderer::draw(true, QSize(4, 4));
  // Empty means fully transparent: the image keeps its size, but nothing is drawn.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qAlpha(tiny.pixel(x, y)), 0);
}

}  // namespace
}  // namespace dez4::test
