/*
 * Checks the main window as a user meets it: layout, fonts, tabs, focus, keys, tooltips and what a
 * screen reader is told. init() gives each test a fresh form, shown and active, and cleanup()
 * destroys it, so focus and selection start anew. The look belongs to the application and not to
 * the form: initTestCase() sets Silver for the whole run, and a test that changes it must put it
 * back. Drawing is checked by grabbing widgets as images and counting differing pixels with
 * Differences.
 */
#include "Catalogue.h"
#include "EngineFixture.h"
#include "FormFixture.h"
#include "TStyleManager.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTextLayout>
#include <QToolTip>

namespace {

// Pixels that differ, leaving out the corners (3 by 3), where a rounded
// border blends into whatever lies behind it.
int Differences(const QImage &a, const QImage &b)
{
    // Images of unequal size can never count as equal, and the loop below may then use one image's
    // bounds for both.
    if (a.size() != b.size())
        return std::numeric_limits<int>::max();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // A pixel is left out only when it is near a side and near the top or bottom. In a 75
            // by 25 image that is x 0 to 2 or 72 to 74 with y 0 to 2 or 22 to 24, 36 pixels in
            // all.
            const bool corner = (x < 3 || x >= a.width() - 3) && (y < 3 || y >= a.height() - 3);
            count += !corner && a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

public slots:
    // Has to be a slot: QDesktopServices finds it by its name, given as a string in
    // showsTheHostAsPlainText.
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsCaptionAndIdentity();
    void isFixedSizeWithMinimiseAndClose();
    void placesEveryComponent_data();
    void placesEveryComponent();
    void showsTabsAndTheCatalogue();
    void drawsEveryCharacterOfTheTitles_data();
    void drawsEveryCharacterOfTheTitles();
    void showsLongTitlesWholeInATooltip_data();
    void showsLongTitlesWholeInATooltip();
    void showsTheHostAsPlainText();
    void showsTheStatusNoticeInTheSystemFont();
    void startsWithFocusOnExit();
    void enterOrSpaceAtStartCloses_data();
    void enterOrSpaceAtStartCloses();
    void tabOrderSkipsTheHiddenVersionBox();
    void tabsAreButtonsInAnyLook_data();
    void tabsAreButtonsInAnyLook();
    void theFocusedButtonIsMarked();
    void errorBoxesHaveFullSizeButtons();
    void screenReadersHearTitlesAsMeant_data();
    void screenReadersHearTitlesAsMeant();
    void screenReadersMeetOnlyWhatShows();

private:
    void UseLook(bool silver);
    std::unique_ptr<TForm1> m_form;
    // What recordUrl caught during the current test; cleanup() empties it.
    QList<QUrl> m_opened;
};

void TestMainWindow::initTestCase()
{
    // The window as the program has it, with its web engine.
    UseLinkedEngine();
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Silver"), false));
}

void TestMainWindow::UseLook(bool silver)
{
    if (silver) {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Silver"), false));
    } else {
        // As after "Style 'Silver' not found": the platform's default look.
        qApp->setStyleSheet({});
        // Clearing the style sheet does not undo a palette set on the application, so the palette
        // is put back separately.
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
}

void TestMainWindow::init()
{
    m_form = MakeForm1();
    m_form->show();
    // Only an active window has a focus widget, and the key tests send their keys to
    // QApplication::focusWidget().
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestMainWindow::cleanup()
{
    m_form.reset();
    m_opened.clear();
}

void TestMainWindow::showsCaptionAndIdentity()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Morvellan1.01.20160123"));
    // The native window exists only once the form has been shown; its title is the one handed to
    // the platform.
    QCOMPARE(m_form->windowHandle()->title(), QStringLiteral("Morvellan1.01.20160123"));
    QCOMPARE(SoftName, QStringLiteral("Velquist"));
    QCOMPARE(m_form->Edit_SoftVer->text(), QStringLiteral("1.01.20160123"));
    QVERIFY(!m_form->Edit_SoftVer->isVisible());
}

void TestMainWindow::isFixedSizeWithMinimiseAndClose()
{
    QCOMPARE(m_form->size(), QSize(846, 519));
    QCOMPARE(m_form->minimumSize(), QSize(846, 519));
    QCOMPARE(m_form->maximumSize(), QSize(846, 519));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Minimum and maximum are the same size, so the request is clamped back to 846 by 519.
    m_form->resize(1000, 700);
    QCOMPARE(m_form->size(), QSize(846, 519));
}

void TestMainWindow::placesEveryComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Positions are relative to each widget's own parent: the list's 0, 0 is the corner of its
    // page, while the buttons and the status bar are placed in the form. The bar ends at 500 + 19
    // = 519, the form's height.
    QTest::newRow("PageControl1") << QStringLiteral("PageControl1") << QRect(0, 0, 846, 463);
    // The list fills the page's height, 426; the view is 4 pixels taller.
    QTest::newRow("ListBox1") << QStringLiteral("ListBox1") << QRect(0, 0, 193, 426);
    QTest::newRow("WebBrowser1") << QStringLiteral("WebBrowser1") << QRect(199, 0, 636, 430);
    QTest::newRow("Button2") << QStringLiteral("Button2") << QRect(673, 469, 75, 25);
    QTest::newRow("Button1") << QStringLiteral("Button1") << QRect(763, 469, 75, 25);
    QTest::newRow("StatusBar1") << QStringLiteral("StatusBar1") << QRect(0, 500, 846, 19);
}

void TestMainWindow::placesEveryComponent()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // Searches by object name through all levels below the form, so renaming a component breaks
    // its row here.
    auto *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (name == QStringLiteral("ListBox1"))
        QCOMPARE(m_form->TabSheet1->height(), 426);
}

void TestMainWindow::showsTabsAndTheCatalogue()
{
    QTabWidget *tabs = m_form->PageControl1;
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("中医药酒"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("关于"));
    QCOMPARE(tabs->currentWidget(), m_form->TabSheet1);

    TListBox *list = m_form->ListBox1;
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown.append(list->item(row)->text());
    // Compares text and order together, as a row's position is what leads to its page.
    QCOMPARE(shown, Catalogue::titles());
    QVERIFY(!list->isSortingEnabled());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    // -1 stands for no selection: no title is chosen until the user picks one.
    QCOMPARE(list->ItemIndex(), -1);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->visualItemRect(list->item(0)).height(), 19);
    // The second row starts exactly one row height below the first, so there is no spacing between
    // rows.
    QCOMPARE(
        list->visualItemRect(list->item(1)).top(), list->visualItemRect(list->item(0)).top() + 19);
    QCOMPARE(m_form->font().pixelSize(), 13);
    const QList<const QWidget *> controls
        = { list, m_form->Label2, m_form->Button1, tabs->tabBar() };
    // None of these controls may end up with a font other than the form's, the tab bar included.
    for (const QWidget *control : controls)
        QCOMPARE(control->font(), m_form->font());
}

void TestMainWindow::drawsEveryCharacterOfTheTitles_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::newRow("79") << 79;
    QTest::newRow("113") << 113;
    QTest::newRow("132") << 132;
    QTest::newRow("57, ideographic space") << 57;
}

void TestMainWindow::drawsEveryCharacterOfTheTitles()
{
    // As the list lays the title out: no character is drawn as the font's
    // missing-glyph box (glyph 0), and only a character the window's face
    // lacks is drawn in another.
    QFETCH(int, pageNumber);
    const QString title = m_form->ListBox1->item(pageNumber - 1)->text();
    QCOMPARE(title, Catalogue::titles().at(pageNumber - 1));
    const QFont font = m_form->ListBox1->font();
    const QString face = QFontInfo(font).family();
    // Lays the text out with the same font substitution as Qt's widgets. No width is set, so the
    // single line takes in the whole title.
    QTextLayout layout(title, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    // A run has one font, so a character taken from a substitute face splits the title into
    // several runs.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
        faces.append(run.rawFont().familyName());
    }
    // True for pages 79, 113 and 132. Page 57 has only an ideographic space, which the window's
    // own face must supply.
    const bool privateUse = title.contains(QChar(0xE81F));
    QStringList expected = { face };
    if (privateUse)
        expected.append(QStringLiteral("AR PL UMing CN"));
    // A title such as page 79 can give the window's face, the substitute and the window's face
    // again. Duplicates go, and both lists are sorted, so only the set of faces counts.
    faces.removeDuplicates();
    faces.sort();
    expected.sort();
    QCOMPARE(faces, expected);
}

void TestMainWindow::showsLongTitlesWholeInATooltip_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::addColumn<bool>("tooltip");
    QTest::newRow("cut at the edge") << 19 << true;
    QTest::newRow("fits") << 3 << false;
}

void TestMainWindow::showsLongTitlesWholeInATooltip()
{
    QFETCH(int, pageNumber);
    QFETCH(bool, tooltip);
    TListBox *list = m_form->ListBox1;
    QListWidgetItem *item = list->item(pageNumber - 1);
    // The row must be in view first, or its rectangle would lie outside the viewport and the event
    // below would miss it.
    list->scrollToItem(item);
    // The title's own characters up to the edge: the list never scrolls
    // sideways to show the rest.
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
    QCOMPARE(list->visualItemRect(item).left(), 0);
    const QPoint at = list->visualItemRect(item).center();
    // Sent by hand to the viewport, where the list's rows live, so the test need not wait for the
    // hover delay.
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    QCOMPARE(QToolTip::isVisible(), tooltip);
    if (tooltip)
        QCOMPARE(QToolTip::text(), Catalogue::titles().at(pageNumber - 1));
    QToolTip::hideText();
}

void TestMainWindow::showsTheHostAsPlainText()
{
    // The label is on the second page, which has to be in front for the clicks to mean anything.
    m_form->PageControl1->setCurrentIndex(1);
    QLabel *label = m_form->Label2;
    QCOMPARE(label->text(), QStringLiteral("morvellan.example"));
    QCOMPARE(label->pos(), QPoint(312, 144));
    // The label is exactly as large as its text needs, so it offers no empty area to click.
    QCOMPARE(label->size(), label->sizeHint());

    // Catches http addresses before a real browser can start; a label acting as a link would show
    // up in m_opened.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "recordUrl");
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseDClick(label, Qt::LeftButton);
    // Removed before the checks, because a failed check returns at once and would leave the
    // handler in place.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(label->selectedText(), QString());
    QCOMPARE(m_form->PageControl1->currentIndex(), 1);
}

void TestMainWindow::showsTheStatusNoticeInTheSystemFont()
{
    TStatusBar *bar = m_form->StatusBar1;
    QCOMPARE(bar->simpleText(), QStringLiteral("本软件所载药酒方仅供参考,使用前请咨询医师"));
    // Keeps the bar out of the Tab order.
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    // The form's font does not reach the status bar, whose family comes from the application's
    // font instead.
    QVERIFY(bar->font() != m_form->font());
    QCOMPARE(bar->font().family(), QApplication::font().family());
}

void TestMainWindow::startsWithFocusOnExit()
{
    QCOMPARE(QApplication::focusWidget(), m_form->Button1);
    // The web engine starts after the first paint; the focus stays put,
    // also once its drawing surface is shown.
    QTRY_VERIFY(
        m_form->WebBrowser1->focusProxy() && m_form->WebBrowser1->focusProxy()->isVisible());
    // Delivers what is still queued, so a focus change posted by the engine's start would be seen
    // by the check below.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::focusWidget(), m_form->Button1);
}

void TestMainWindow::enterOrSpaceAtStartCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestMainWindow::enterOrSpaceAtStartCloses()
{
    QFETCH(int, key);
    // The key goes to whatever holds the focus, not to Button1 by name, so this also relies on the
    // focus being right at the start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!m_form->isVisible());
}

void TestMainWindow::tabOrderSkipsTheHiddenVersionBox()
{
    // Counted from Button1, which has the focus at the start: the first Tab must reach Button2,
    // the second the tab bar, the third the list.
    const QList<QWidget *> expected = {
        m_form->Button2,
        m_form->PageControl1->tabBar(),
        m_form->ListBox1,
    };
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Carries on beyond the list without fixing an order; the only claim is that the hidden box
    // never gets the focus.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != m_form->Edit_SoftVer);
    }
}

void TestMainWindow::tabsAreButtonsInAnyLook_data()
{
    QTest::addColumn<bool>("silver");
    QTest::newRow("Silver") << true;
    QTest::newRow("style missing") << false;
}

void TestMainWindow::tabsAreButtonsInAnyLook()
{
    QFETCH(bool, silver);
    // The look is set before the form is made again, so the new form is built under it, as at a
    // program's start.
    UseLook(silver);
    // Restores Silver on each way out, also when a check fails and returns early; later tests
    // depend on it.
    auto cleanup = qScopeGuard([this] { UseLook(true); });
    m_form = MakeForm1();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // Each tab is drawn as the look draws a push button of its size and
    // text: the one in front pressed.
    QTabBar *tabs = m_form->PageControl1->tabBar();
    // A child of the form, so it takes on the same look, but never shown: grab() can draw a hidden
    // widget. Being local, it is gone before cleanup() destroys the form.
    QPushButton model(m_form.get());
    model.setFont(tabs->font());
    for (int index = 0; index < tabs->count(); ++index) {
        const QRect tab = tabs->tabRect(index);
        // The button drawn inside a tab is smaller than the tab. The first loses 4 pixels on the
        // left and 3 on the right, 7 in width; later tabs lose only the 3. All lose 5 at the top
        // and 9 at the bottom, 14 in height.
        const QRect button = tab.adjusted(index == 0 ? 4 : 0, 5, -3, -9);
        model.setText(tabs->tabText(index));
        // Gives the pressed look without a click, for the tab in front only.
        model.setDown(index == tabs->currentIndex());
        model.resize(button.size());
        // Only the rounded corners may blend into another background.
        QCOMPARE(Differences(tabs->grab(button).toImage(), model.grab().toImage()), 0);
    }
    // Clicking one brings its page to the front, as the buttons do.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(m_form->PageControl1->currentWidget(), m_form->TabSheet2);
    // And the list fills the page's height.
    QCOMPARE(m_form->TabSheet1->height(), 426);
    // The list must follow the page in both looks, so a tab bar of another height would show here.
    QCOMPARE(m_form->ListBox1->geometry(), QRect(0, 0, 193, m_form->TabSheet1->height()));
}

void TestMainWindow::theFocusedButtonIsMarked()
{
    // Enter acts on the button with the focus: it must be plain which one.
    QPushButton *exit = m_form->Button1;
    QCOMPARE(QApplication::focusWidget(), exit);
    const QImage focused = exit->grab().toImage();
    // Moving the focus away is the only change between the two pictures, so what differs is the
    // mark.
    m_form->Button2->setFocus();
    const QImage unfocused = exit->grab().toImage();
    // A mark inside the button, around its text (its edge left out): a
    // dotted line.
    const QRect inside = exit->rect().adjusted(2, 2, -2, -2);
    // Differences leaves out the corners of the images it is given, here those of the inner area:
    // a 75 by 25 button is compared as 71 by 21.
    const int changed = Differences(focused.copy(inside), unfocused.copy(inside));
    QVERIFY2(changed >= 60, qPrintable(QString::number(changed)));
}

void TestMainWindow::errorBoxesHaveFullSizeButtons()
{
    QSize button;
    // Queued before the box opens, since ShowException does not return until the box is closed;
    // the timer then fires inside the box's own loop. The size is read before closing, while the
    // button is laid out.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        button = box->buttons().first()->size();
        box->close();
    });
    Application->ShowException(QStringLiteral("the handler failed"));
    QCOMPARE(button, m_form->Button1->size());
}

void TestMainWindow::screenReadersHearTitlesAsMeant_data()
{
    // The accessible name of a title; the list shows the title as it is.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("heard");
    QTest::newRow("plain") << 3 << QStringLiteral("阿胶酒");
    QTest::newRow("ideographic space kept") << 57 << QStringLiteral("萆\u3000杜仲酒-（痹证）");
    // The expected name is made from the stored title by replacing just the private use character,
    // so the rest must be heard unchanged. The page in the row's name keeps the three rows apart.
    for (const int page : { 79, 113, 132 })
        QTest::addRow("U+E81F heard as 㖞 (%d)", page)
            << page
            << QString(Catalogue::titles().at(page - 1))
                   .replace(QChar(0xE81F), QStringLiteral("㖞"));
    // The closing space is part of what is expected, so the accessible name must not be trimmed.
    QTest::newRow("trailing space kept")
        << 154 << QStringLiteral("大豆酒方（四）-（痈疽、疮疡、发背） ");
}

void TestMainWindow::screenReadersHearTitlesAsMeant()
{
    QFETCH(int, page);
    QFETCH(QString, heard);
    TListBox *list = m_form->ListBox1;
    // Qt keeps the interfaces it hands out in a cache and owns them; nothing here may delete them.
    QAccessibleInterface *listInterface = QAccessible::queryAccessibleInterface(list);
    QVERIFY(listInterface);
    // The children of the list are its rows in order, so page 57 is child 56.
    QAccessibleInterface *item = listInterface->child(page - 1);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), heard);
    // The substitution is for the ear only: the item itself must keep the stored characters.
    QCOMPARE(list->item(page - 1)->text(), Catalogue::titles().at(page - 1));
}

void TestMainWindow::screenReadersMeetOnlyWhatShows()
{
    // The tab bar holds its two tabs, the one in front selected, and the
    // About tab describes its page by the host it shows; the window holds
    // no control that never shows (the version box).
    QAccessibleInterface *bar
        = QAccessible::queryAccessibleInterface(m_form->PageControl1->tabBar());
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    QCOMPARE(bar->childCount(), 2);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QStringLiteral("中医药酒"));
    QCOMPARE(bar->child(0)->role(), QAccessible::PageTab);
    QVERIFY(bar->child(0)->state().selected);
    QVERIFY(!bar->child(1)->state().selected);
    QCOMPARE(bar->child(1)->text(QAccessible::Description), QStringLiteral(MORVELLAN_HOST_TEXT));
    // Asking for a child by index and for the index of that child must agree; a screen reader uses
    // both to find its way.
    QCOMPARE(bar->indexOfChild(bar->child(1)), 1);

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QVERIFY(window);
    QStringList children;
    for (int index = 0; index < window->childCount(); ++index) {
        QAccessibleInterface *child = window->child(index);
        QCOMPARE(window->indexOfChild(child), index);
        // Class names are gathered so that a failure can print what the window really holds.
        children.append(QString::fromLatin1(child->object()->metaObject()->className()));
    }
    // Looks for the class and not for one object, so any line edit among the window's children
    // fails this.
    QVERIFY2(!children.contains(u"QLineEdit"), qPrintable(children.join(u", ")));
    QVERIFY2(children.contains(u"TPageControl") && children.contains(u"QPushButton"),
        qPrintable(children.join(u", ")));

    // Nor does a screen reader pass a "layered pane" on its way into a page.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_form->ListBox1);
    // Climbs from the list towards the form and stops there, or where there is no parent; each
    // step between must have some other role.
    for (QAccessibleInterface *up = list->parent(); up && up->object() != m_form.get();
         up = up->parent())
        QVERIFY2(up->role() != QAccessible::LayeredPane,
            up->object() ? up->object()->metaObject()->className() : "?");
}

MORVELLAN_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
