#pragma once

#include "PageView.h"

#include <QJsonObject>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>

class QJsonArray;
class QTextBlock;
class QTextCursor;
class QTextDocument;
class QWebEnginePage;
class WebPage;

// What a screen reader reads of the page on show: a read-only text of its
// own in front of the engine's view, made from the page's text in reading
// order (headings, paragraphs, list items, table cells, links) each time a
// page has loaded, by a script in a world of the program's own, which the
// page's scripts cannot reach. It takes the keyboard focus in place of the
// view: the arrow keys, Home, End and the page keys move its caret, a
// screen reader reads along (say-all included), and the view scrolls to
// what is being read; Enter follows a link as a click would. It draws
// nothing and lets the mouse through, so a sighted user sees the page as
// it is.
//
// Made only while the toolkit's accessibility is active (a screen reader
// runs): otherwise there is none, and nothing is read from the pages.
class PageReader final : public QTextEdit
{
    Q_OBJECT

public:
    // hooks: how a text is spoken, and whom to tell of the parts that hand
    // the focus on.
    PageReader(WebPage *page, const PageView::Hooks &hooks, QWidget *parent);

    // A new page has been chosen: nothing of the old one is read from now.
    void forgetPage();

    // Asked for by name by the toolkit's accessible text when a screen
    // reader scrolls to what it reads (say-all): the page scrolls along.
    // Qt 6.4's text views answer it themselves, 6.11's no longer do, and
    // the toolkit then warns at each line.
    Q_INVOKABLE void _q_ensureVisible(const QRectF &rect);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void readPage();
    void read(int reading, int attempt);
    void show(const QJsonObject &page);
    // The page's blocks as a text made up aside, each heading followed by
    // its level and each link by what it is.
    QTextDocument *textOf(const QJsonArray &blocks);
    void appendBlock(QTextCursor &cursor, const QJsonObject &block, bool first) const;
    void appendRuns(QTextCursor &cursor, const QJsonArray &runs) const;
    // Takes text in place of the one read so far.
    void putText(QTextDocument *text);
    void followLink();
    void scrollViewToCaret();
    void scrollViewTo(const QTextBlock &block);
    // The text view's own editor, whose signals tell a screen reader of each
    // change.
    QObject *textControl() const;

    WebPage *m_page;
    std::function<QString(const QString &)> m_spoken;
    int m_reading = 0; // the read of the page now wanted
    QTimer m_addressSettled;
    int m_scrolledToElement
        = -1; // the page's element last scrolled to, by its place among those read
};

// The reading text's viewport: where it draws, handing the focus to it.
class ReadingViewport final : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
