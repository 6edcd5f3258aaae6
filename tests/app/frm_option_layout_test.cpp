/*
 * Checks the options dialog's layout against a table that lists its controls with their parent
 * frame, place, size and caption. One loop finds each control by object name in a newly built
 * frmOption, converts the twips to pixels and compares. A second test covers what the table leaves
 * out: the page titles, the OK button, the controls that start locked or hidden, and an index
 * without a sound box. The dialog is not shown in either test, so what is compared is the state
 * its constructor leaves.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/frm_option.h"
#include "platform/twips.h"
#include "settings/settings.h"

namespace dez4::test {
namespace {

// One control of the dialog's layout tables: its name and frame, its place
// and size in twips (0 where the table gives none) and its caption (null
// where it has none).
struct Placed {
  // Must equal the Qt object name exactly, as the control is looked up by it.
  const char *name;
  // The object name of the direct parent. For a nested control this is the inner frame and not the
  // page, as with Label15, which names Frame3 and not Frame1_1.
  const char *frame;
  // The place counts from the top left corner of the parent frame, not of the dialog. Width and
  // height can be left out separately: Label15 has a width of 3255 but no height.
  int left, top, width, height;
  // Null and empty differ: null skips the caption check, while the empty text of Frame3 demands
  // that the title is empty. The u8 literals have the type char8_t, which fits no plain char
  // pointer.
  const char8_t *caption;
};

// At 15 twips to the pixel, Text2_0 stands at (31, 53) in its frame and is 443 by 21 pixels, from
// 465, 795, 6645 and 315. Captions are compared character by character, including the wide spaces
// that leave a gap for a list, as in Check3_0 with Combo4_0. Combo4_4 stands left of Combo4_3,
// because its caption names the data column first and the cell second. Frame2_0 and Frame2_1 share
// one rectangle, being two pages shown in turn.
const Placed kLayout[] = {
    {"Label3_0", "Frame1_0", 270, 495, 0, 0, u8"運賃データ(*.hy3)のあるフォルダー："},
    {"Text2_0", "Frame1_0", 465, 795, 6645, 315, nullptr},
    {"Command3_0", "Frame1_0", 7140, 780, 735, 360, u8"..."},
    {"Command10_0", "Frame1_0", 495, 1200, 4425, 390, u8"上記運賃データの場所をエクスプローラで開く"},
    {"Label3_1", "Frame1_0", 285, 1875, 0, 0, u8"放送用データ(*****Tp.csv)のあるフォルダー："},
    {"Text2_1", "Frame1_0", 480, 2130, 6645, 315, nullptr},
    {"Command3_1", "Frame1_0", 7155, 2115, 735, 360, u8"..."},
    {"Command10_1", "Frame1_0", 525, 2535, 4425, 390, u8"上記放送用データの場所をエクスプローラで開く"},
    {"Check1", "Frame1_1", 285, 315, 2835, 210, u8"整理券番号自動表示機能を使用"},
    {"Frame3", "Frame1_1", 135, 300, 3495, 3885, u8""},
    {"Label15", "Frame3", 105, 300, 3255, 0,
     u8"※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"},
    {"Label4_1", "Frame3", 150, 990, 0, 0, u8"整理券番号のバックライトカラー(文字色)"},
    {"Label4_2", "Frame3", 255, 1260, 0, 0, u8"OFF："},
    {"Label4_3", "Frame3", 1245, 1275, 0, 0, u8"ON1："},
    {"Label4_4", "Frame3", 2310, 1275, 0, 0, u8"ON2："},
    {"Command5_0", "Frame3", 165, 1455, 960, 270, nullptr},
    {"Command5_1", "Frame3", 1215, 1455, 960, 270, nullptr},
    {"Command5_2", "Frame3", 2250, 1455, 960, 270, nullptr},
    {"Label4_5", "Frame3", 105, 1845, 0, 0, u8"整理券番号表示設定"},
    {"Combo2", "Frame3", 135, 2130, 3270, 300, nullptr},
    {"Check2", "Frame3", 165, 2670, 3210, 210, u8"数字が1桁の番号は頭に0を付け足す"},
    {"Frame4", "Frame1_1", 3720, 285, 4185, 3900, u8"本体パネル"},
    {"Option3_0", "Frame4", 210, 225, 0, 0, u8"内蔵しているパネルを自動で割り当てる"},
    {"Option3_1", "Frame4", 210, 510, 0, 0, u8"個別に設定する"},
    {"Frame6_0", "Frame4", 150, 840, 3915, 885, u8"バックライトOFF時の画像："},
    {"Option3_7", "Frame6_0", 225, 225, 0, 0, u8"内蔵"},
    {"Option3_6", "Frame6_0", 1635, 225, 0, 0, u8"ユーザーパネル"},
    {"txtSelectPanel_0", "Frame6_0", 105, 480, 3225, 285, nullptr},
    {"Command6_0", "Frame6_0", 3405, 465, 420, 300, u8"..."},
    {"Frame6_1", "Frame4", 150, 1815, 3915, 945, u8"ON1の画像："},
    {"Option3_3", "Frame6_1", 240, 270, 0, 0, u8"内蔵"},
    {"Option3_2", "Frame6_1", 1650, 270, 0, 0, u8"ユーザーパネル"},
    {"txtSelectPanel_1", "Frame6_1", 105, 510, 3225, 285, nullptr},
    {"Command6_1", "Frame6_1", 3420, 495, 420, 300, u8"..."},
    {"Frame6_2", "Frame4", 150, 2880, 3930, 900, u8"ON2の画像："},
    {"Option3_4", "Frame6_2", 255, 240, 0, 0, u8"内蔵"},
    {"Option3_5", "Frame6_2", 1650, 225, 0, 0, u8"ユーザーパネル"},
    {"txtSelectPanel_2", "Frame6_2", 105, 480, 3225, 285, nullptr},
    {"Command6_2", "Frame6_2", 3405, 480, 420, 300, u8"..."},
    {"Label12", "Frame1_1", 420, 4305, 5040, 195, u8""},
    {"Label5_1", "Frame1_1", 270, 4320, 7470, 0,
     u8"※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下"
     u8"）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意く"
     u8"ださい。"},
    {"Frame5_0", "Frame1_2", 150, 285, 7710, 825,
     u8"デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"},
    {"Label6_0", "Frame5_0", 75, 450, 0, 0, u8"背景色："},
    {"Command8_0", "Frame5_0", 705, 390, 975, 285, nullptr},
    {"Label6_1", "Frame5_0", 1740, 465, 0, 0, u8"未発光時の文字色："},
    {"Command8_1", "Frame5_0", 3270, 375, 975, 285, nullptr},
    {"Label6_2", "Frame5_0", 4335, 465, 0, 0, u8"発光時の文字色："},
    {"Command8_2", "Frame5_0", 5700, 405, 975, 285, nullptr},
    {"Label6_3", "Frame5_0", 6780, 165, 0, 0, u8"プレビュー"},
    {"M_Degit1", "Frame5_0", 6795, 390, 780, 300, nullptr},
    {"Frame5_1", "Frame1_2", 150, 1245, 7755, 3060, u8"情報用数字の設定"},
    {"Check3_0", "Frame5_1", 285, 435, 5100, 285,
     u8"停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。"},
    {"Combo4_0", "Frame5_1", 2865, 405, 825, 300, nullptr},
    {"Check3_4", "Frame5_1", 5595, 450, 1245, 285, u8"0から数える"},
    {"Check3_1", "Frame5_1", 285, 915, 4410, 285, u8"整理券番号を、  　　　　　　コマ目に表示する。"},
    {"Combo4_1", "Frame5_1", 1695, 900, 0, 0, nullptr},
    {"Check3_2", "Frame5_1", 285, 1380, 4410, 285, u8"系統番号を、  　　　　　　コマ目に表示する。"},
    {"Combo4_2", "Frame5_1", 1530, 1380, 0, 0, nullptr},
    {"Check3_3", "Frame5_1", 285, 1890, 5415, 285,
     u8"データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。"},
    {"Combo4_4", "Frame5_1", 1410, 1875, 0, 0, nullptr},
    {"Combo4_3", "Frame5_1", 3270, 1860, 0, 0, nullptr},
    {"Label7", "Frame5_1", 270, 2505, 6825, 0,
     u8"デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、これら情報"
     u8"用数字は運賃の表示よりも優先されます。"},
    {"Frame11", "Frame1_3", 330, 360, 7470, 1800, u8"停名部分の設定"},
    {"Label8_0", "Frame11", 495, 330, 0, 0, u8"背景色："},
    {"Command9_0", "Frame11", 1155, 270, 1275, 300, nullptr},
    {"Label8_1", "Frame11", 2610, 315, 0, 0, u8"文字色："},
    {"Command9_1", "Frame11", 3285, 255, 1275, 300, nullptr},
    {"Label9", "Frame11", 525, 930, 0, 0, u8"フォントオプション："},
    {"Combo3", "Frame11", 2055, 885, 3765, 300, nullptr},
    {"Check4", "Frame11", 2175, 1320, 3600, 210, u8"太字（表示の不具合はサポート対象外）"},
    {"Frame12", "Frame1_3", 330, 2370, 7485, 2040,
     u8"「次は」の表示設定(データの最初は「次は」は表示されません)"},
    {"Label17", "Frame12", 330, 330, 0, 0, u8"「次は」表示オプション："},
    {"Combo6", "Frame12", 2160, 300, 4095, 300, nullptr},
    {"Label8_2", "Frame12", 2160, 810, 0, 0, u8"「次は」の文字色："},
    {"Command9_2", "Frame12", 3570, 750, 1275, 300, nullptr},
    {"Label16", "Frame12", 615, 1215, 0, 0, u8"フォントオプション："},
    {"Combo5", "Frame12", 2145, 1170, 3765, 300, nullptr},
    {"Check5", "Frame12", 2175, 1605, 3600, 210, u8"太字（表示の不具合はサポート対象外）"},
    {"Label1_0", "Frame1_4", 225, 315, 0, 0, u8"系統設定時のサウンド："},
    {"txtSelectSound_0", "Frame1_4", 2070, 285, 5385, 285, nullptr},
    {"cmdSelectSound_0", "Frame1_4", 7500, 270, 435, 330, u8"..."},
    {"Label1_1", "Frame1_4", 255, 720, 0, 0, u8"リセット時のサウンド："},
    {"txtSelectSound_1", "Frame1_4", 2070, 675, 0, 0, nullptr},
    {"cmdSelectSound_1", "Frame1_4", 7500, 660, 435, 330, u8"..."},
    {"Option5_1", "Frame1_4", 210, 1080, 2655, 375, u8"送り・戻し時のサウンド..."},
    {"Option5_0", "Frame1_4", 2865, 1080, 2655, 375, u8"放送前のサウンド..."},
    {"Frame2_1", "Frame1_4", 180, 1530, 7725, 2925, u8"送り・戻し時のサウンド"},
    {"Frame2_0", "Frame1_4", 180, 1530, 7725, 2925,
     u8"放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"},
    {"Label1_7", "Frame1_4", 255, 4500, 6240, 0,
     u8"「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください"
     u8"。"},
    {"Frame8", "Frame2_1", 165, 225, 7380, 660, u8"再生方法"},
    {"Option6_0", "Frame8", 180, 210, 3690, 405, u8"同期再生(サウンドが完全に再生された後で運賃切り替え)"},
    {"Option6_1", "Frame8", 4065, 210, 3120, 390, u8"非同期再生(サウンドを再生しながら運賃切り替え)"},
    {"Option2_0", "Frame2_1", 165, 1020, 0, 0, u8"常に右記のサウンドを鳴らす"},
    {"txtSelectSound_7", "Frame2_1", 2625, 945, 4575, 285, nullptr},
    {"cmdSelectSound_7", "Frame2_1", 7230, 930, 435, 330, u8"..."},
    {"Option2_1", "Frame2_1", 165, 1275, 7335, 450,
     u8"運賃データ(*.hy3)"
     u8"の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定した列のデータの内容が1～3以外の"
     u8"場合はサウンドは鳴りません）"},
    {"Label1_2", "Frame2_1", 165, 1800, 1320, 975,
     u8"運賃データの                        　　　　　　　　　列目                     のデータが、"},
    {"Combo1", "Frame2_1", 240, 2115, 840, 300, nullptr},
    {"Label1_3", "Frame2_1", 1605, 1815, 0, 0, u8"「1」の場合"},
    {"txtSelectSound_8", "Frame2_1", 2505, 1770, 4635, 285, nullptr},
    {"cmdSelectSound_8", "Frame2_1", 7185, 1755, 435, 330, u8"..."},
    {"Label1_4", "Frame2_1", 1605, 2190, 0, 0, u8"「2」の場合"},
    {"txtSelectSound_9", "Frame2_1", 2505, 2145, 0, 0, nullptr},
    {"cmdSelectSound_9", "Frame2_1", 7185, 2145, 435, 330, u8"..."},
    {"Label1_5", "Frame2_1", 1605, 2550, 0, 0, u8"「3」の場合"},
    {"txtSelectSound_10", "Frame2_1", 2520, 2520, 0, 0, nullptr},
    {"cmdSelectSound_10", "Frame2_1", 7185, 2520, 435, 330, u8"..."},
    {"Frame9", "Frame2_0", 255, 240, 7290, 720, u8"再生方法"},
    {"Option7_0", "Frame9", 195, 225, 3600, 405, u8"同期再生(サウンドが完全に再生された後で放送開始)"},
    {"Option7_1", "Frame9", 4005, 225, 3135, 420, u8"非同期再生(サウンドを再生しながら放送開始)"},
    {"Option2_2", "Frame2_0", 120, 1095, 0, 0, u8"常に右記のサウンドを鳴らす"},
    {"txtSelectSound_3", "Frame2_0", 2580, 1020, 4575, 285, nullptr},
    {"cmdSelectSound_3", "Frame2_0", 7185, 1005, 435, 330, u8"..."},
    {"Option2_3", "Frame2_0", 120, 1395, 7410, 375,
     u8"放送データ(*.Tp.csv)"
     u8"内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容が1～3以外の場合はサウンドは鳴り"
     u8"ません）"},
    {"Label1_9", "Frame2_0", 105, 1905, 0, 0, u8"「1」の場合"},
    {"txtSelectSound_4", "Frame2_0", 1005, 1845, 6135, 285, nullptr},
    {"cmdSelectSound_4", "Frame2_0", 7185, 1800, 435, 330, u8"..."},
    {"Label1_10", "Frame2_0", 105, 2235, 0, 0, u8"「2」の場合"},
    {"txtSelectSound_5", "Frame2_0", 1005, 2175, 0, 0, nullptr},
    {"cmdSelectSound_5", "Frame2_0", 7185, 2145, 435, 330, u8"..."},
    {"Label1_11", "Frame2_0", 105, 2565, 0, 0, u8"「3」の場合"},
    {"txtSelectSound_6", "Frame2_0", 1005, 2520, 0, 0, nullptr},
    {"cmdSelectSound_6", "Frame2_0", 7185, 2490, 435, 330, u8"..."},
    {"chkUseSeiriPrev", "Frame1_5", 330, 225, 3210, 285, u8"整理券プレビュー機能を使用する"},
    {"Frame10", "Frame1_5", 150, 540, 7740, 2640, u8"整理券プラグイン設定"},
    {"Label2", "Frame10", 210, 270, 0, 0,
     u8"整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："},
    {"txtSeiriPlgDir", "Frame10", 225, 465, 6225, 300, nullptr},
    {"Command1", "Frame10", 6465, 465, 525, 300, u8"..."},
    {"Command11", "Frame10", 7035, 465, 525, 300, nullptr},
    {"Label11", "Frame10", 195, 810, 0, 0, u8"上記プラグインのプロパティ："},
    {"List1", "Frame10", 90, 1020, 4515, 1500, nullptr},
    {"Label13", "Frame10", 4665, 810, 0, 0, u8"上記プラグインの特記事項："},
    {"txtPlginComment", "Frame10", 4665, 1005, 2955, 1515, nullptr},
    {"Frame7", "Frame1_5", 150, 3285, 7740, 1635,
     u8"日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"},
    {"Option4_0", "Frame7", 240, 240, 0, 0,
     u8"システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"},
    {"Option4_1", "Frame7", 240, 555, 0, 0, u8"システムの日付を使用（系統設定した時点の日付を保持）"},
    {"Label14", "Frame7", 540, 810, 0, 0,
     u8"系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いませ"
     u8"ん。"},
    {"Option4_2", "Frame7", 240, 1275, 0, 0, u8"右記の日付に固定"},
    {"Label10", "Frame7", 2235, 1260, 1335, 285, nullptr},
    {"Command7", "Frame7", 3630, 1245, 1170, 315, u8"日付選択..."},
};

// Reads the caption through the base types that carry one. Each cast gives null when the widget is
// of another kind, so the first match decides.
QString captionOf(const QWidget *widget) {
  // Covers push buttons, check boxes and radio buttons at once, as all three derive from
  // QAbstractButton.
  if (auto *b = qobject_cast<const QAbstractButton *>(widget)) return b->text();
  if (auto *g = qobject_cast<const QGroupBox *>(widget)) return g->title();
  if (auto *l = qobject_cast<const QLabel *>(widget)) return l->text();
  // Equals no caption in the table, so a control of the wrong kind fails the comparison with a
  // readable message.
  return QStringLiteral("<no caption>");
}

// Adding a control to the dialog does not fail this test until the table gets an entry for it.
// Moving or renaming a listed one does.
TEST(OptionsDialogLayout, everyControlStandsAtItsPlaceWithItsCaption) {
  // Declared before the dialog, which works on it, and so destroyed after it.
  Settings settings;
  frmOption dialog(settings);
  for (const Placed &p : kLayout) {
    // Puts the control's name into each failure message of this round, since the checks below are
    // the same for all entries.
    SCOPED_TRACE(p.name);
    // The search goes through all levels of children and returns one match, so an object name has
    // to be unique within the whole dialog.
    const QWidget *widget = dialog.findChild<QWidget *>(QString::fromLatin1(p.name));
    // Ends the whole test at the first missing control, because the checks below use the pointer.
    ASSERT_NE(widget, nullptr);
    // Has to hold for the place to mean anything, since the same offsets in another frame would be
    // another spot on the screen.
    EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(p.frame));
    // pos() is relative to the parent widget, like the values in the table, so no offsets of outer
    // frames are added.
    EXPECT_EQ(widget->pos(), QPoint(twipsToPixels(p.left), twipsToPixels(p.top)));
    // A width of 0 would otherwise demand an invisible control. Entries without a size leave it to
    // the dialog.
    if (p.width > 0) {
      EXPECT_EQ(widget->width(), twipsToPixels(p.width));
    }
    if (p.height > 0) {
      EXPECT_EQ(widget->height(), twipsToPixels(p.height));
    }
    // Without this test a null caption would be compared as an empty one and fail for the text
    // boxes and lists, whose caption is reported as missing.
    if (p.caption) {
      // The cast changes the pointer type and not the bytes, which are already UTF-8.
      EXPECT_EQ(captionOf(widget), QString::fromUtf8(reinterpret_cast<const char *>(p.caption)));
    }
  }
}

TEST(OptionsDialogLayout, pageCaptionsAndOk) {
  Settings settings;
  frmOption dialog(settings);
  // These are the titles of the page frames, in page order. The page buttons have texts of their
  // own, some of them shorter, such as the one for the sound page.
  const char8_t *captions[6] = {u8"運賃データと放送用データ",
                                u8"パネルと整理券番号表示",
                                u8"デジタル部品と情報用数字",
                                u8"停名の設定",
                                u8"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
                                u8"整理券プレビュー"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(dialog.Frame1(i)->title(), QString::fromUtf8(reinterpret_cast<const char *>(captions[i])));
  EXPECT_EQ(dialog.Command4()->text(), QStringLiteral("OK"));
  // In pixels this is (533, 343) with a size of 92 by 25, since 7995 / 15 = 533 and 5145 / 15 =
  // 343.
  EXPECT_EQ(dialog.Command4()->geometry(), twipsRect(7995, 5145, 1380, 375));
  // The controls that start disabled (and hidden).
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(dialog.Frame6(i)->isEnabled());
  // There are five lists for four check boxes: the fourth box governs both list 3 and list 4. With
  // no box ticked at the start, all five are locked.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(dialog.Combo4(i)->isEnabled());
  // This box depends on Check3(0) and is locked until that one is ticked.
  EXPECT_FALSE(dialog.Check3(4)->isEnabled());
  // Disabling a frame in Qt disables its children as well, so the fields inside need no check of
  // their own.
  EXPECT_FALSE(dialog.Frame10()->isEnabled());
  EXPECT_FALSE(dialog.Frame7()->isEnabled());
  // isHidden() is asked because the dialog itself is not shown. isVisible() would be false for
  // every control here and prove nothing.
  EXPECT_TRUE(dialog.Frame10()->isHidden());
  EXPECT_TRUE(dialog.Frame7()->isHidden());
  // Sound boxes that do not exist.
  EXPECT_EQ(dialog.txtSelectSound(2), nullptr);
  // The sound boxes run from 0 to 10 with 2 left out, and the gap gives null. Code that loops over
  // these indices has to test the pointer.
  EXPECT_EQ(dialog.cmdSelectSound(2), nullptr);
}

}  // namespace
}  // namespace dez4::test
