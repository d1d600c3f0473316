// The window and its preview on screens of other sizes and scales, and with other fonts. ctest runs this once
// per screen (an offscreen screen from tests/data/screens, QT_SCALE_FACTOR) and once with a
// fontconfig that hides the Liberation fonts; the environment says what to expect:
//   ZINDRAL_SCREEN     the available area, "800x500", in the window's (scaled) pixels
//   ZINDRAL_NARROW_AT  where the narrow window opens, "334,174"
//   ZINDRAL_WIDE_AT    where the wide window opens
//   ZINDRAL_NO_LIBERATION  set when the fonts are hidden

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/placement.h"
#include "app/preview.h"
#include "app/zindral.h"
#include "fake_ui.h"
#include "test_files.h"

using namespace zindral;

namespace {

QPoint PointFromEnv(const char* name) {
  const QList<QByteArray> xy = qgetenv(name).split(',');
  return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
}

// The frame a window will have: its client area plus the frame assumed before it is shown.
// A window's position is that of its frame.
QRect Frame(QPoint pos, QSize client) { return QRect(pos, client.grownBy(kAssumedFrame)); }

// Inside the area, or, where it is larger, starting at the area's edge.
bool Placed(const QRect& frame, const QRect& area) {
  const bool xOk = frame.width() > area.width() ? frame.left() == area.left()
                                                 : area.left() <= frame.left() &&
                                                       frame.right() <= area.right();
  const bool yOk = frame.height() > area.height() ? frame.top() == area.top()
                                                   : area.top() <= frame.top() &&
                                                         frame.bottom() <= area.bottom();
  return xOk && yOk;
}

QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class ScreenTest : public QObject {
  Q_OBJECT

  QTemporaryDir exeDir_;
  FakeUi ui_;
  QRect area_;

  std::unique_ptr<TForm1> Start(int show) {
    const QString ini = exeDir_.filePath(QStringLiteral("zindral.ini"));
    WriteBytes(ini, "[Options]\r\nTemplate=\r\nShow=" + QByteArray::number(show) + "\r\n");
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(exeDir_.path()));
    form->show();
    return form;
  }

 private slots:
  void initTestCase() {
    area_ = QGuiApplication::primaryScreen()->availableGeometry();
    const QByteArray expected = qgetenv("ZINDRAL_SCREEN");
    QVERIFY2(expected.isEmpty() || expected == QStringLiteral("%1x%2").arg(area_.width())
                                                   .arg(area_.height()).toLatin1(),
             qPrintable(Describe(area_)));
  }

  void windowOpensOnTheScreen_data() {
    QTest::addColumn<int>("show");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("narrow") << 0 << PointFromEnv("ZINDRAL_NARROW_AT");
    QTest::newRow("wide") << 1 << PointFromEnv("ZINDRAL_WIDE_AT");
  }

  void windowOpensOnTheScreen() {
    QFETCH(int, show);
    QFETCH(QPoint, expected);
    auto form = Start(show);
    QCOMPARE(form->width(), show == 1 ? 809 : 439);
    QVERIFY2(Placed(Frame(form->pos(), form->size()), area_), qPrintable(Describe(Frame(form->pos(), form->size()))));
    if (expected != QPoint(-1, -1)) QCOMPARE(form->pos(), expected);
    // Where the design position fits, the window stays there.
    if (area_.contains(QRect(QPoint(334, 174), Frame(form->pos(), form->size()).size()))) {
      QCOMPARE(form->pos(), QPoint(334, 174));
    }
  }

  void aboutBoxOnTheScreen() {
    auto form = Start(1);
    form->LMDButton5Click();
    QCOMPARE(ui_.dialogPlaces.size(), 1);
    const QRect box = Frame(ui_.dialogPlaces[0].topLeft(), ui_.dialogPlaces[0].size());
    QVERIFY2(Placed(box, area_), qPrintable(Describe(box)));
    ui_.dialogPlaces.clear();
  }

  void captionsFit() {
    auto form = Start(1);
    const bool hidden = qEnvironmentVariableIsSet("ZINDRAL_NO_LIBERATION");
    const bool liberation =
        QFontInfo(DesignFont(QStringLiteral("Arial"), 11)).family().contains(u"Liberation");
    QCOMPARE(liberation, !hidden);  // the fontconfig did hide them, or they are there
    int shrunk = 0;
    QList<QWidget*> controls = {form->LMDLabel1};
    for (QPushButton* b : form->findChildren<QPushButton*>()) controls << b;
    for (QWidget* w : controls) {
      QString text;
      QRect room = w->contentsRect();
      if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(b);
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        text = b->text();
      } else {
        text = static_cast<QLabel*>(w)->text();
      }
      const QSize need = w->fontMetrics().size(Qt::TextShowMnemonic, text);
      QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
               qPrintable(w->objectName() + u' ' + QString::number(need.width()) + u'>' +
                          QString::number(room.width())));
      if (w->font().pixelSize() < 11) ++shrunk;
    }
    // With Liberation the design's fonts stay as they are; without, some caption had to shrink.
    if (liberation) QCOMPARE(shrunk, 0);
    else QVERIFY(shrunk > 0);
  }

  // From 1024 pixels wide the preview lies beside or under the window, never over it, at a
  // size that can be read; so it stays when the window is widened.
  void previewNeverCoversTheWindow_data() {
    QTest::addColumn<int>("show");
    QTest::newRow("narrow") << 0;
    QTest::newRow("wide") << 1;
  }

  void previewNeverCoversTheWindow() {
    if (area_.width() < 1024) QSKIP("a screen under 1024 pixels wide");
    QFETCH(int, show);
    auto form = Start(show);
    form->Preview->Open();
    QWidget* preview = form->Preview->Window();
    auto check = [&] {
      const QRect frame = OuterFrame(*preview);
      QVERIFY2(!frame.intersects(OuterFrame(*form)),
               qPrintable(Describe(frame) + QStringLiteral(" over ") + Describe(OuterFrame(*form))));
      QVERIFY2(area_.contains(frame), qPrintable(Describe(frame)));
      QVERIFY2(frame.width() >= 320 && frame.height() >= 200, qPrintable(Describe(frame)));
    };
    check();
    form->LMDButton7Click();
    QTRY_VERIFY(!OuterFrame(*preview).intersects(OuterFrame(*form)));
    check();
    form->LMDButton7Click();
    check();
  }
};

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
