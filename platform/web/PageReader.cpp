#include "PageReader.h"

#include "WebPage.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWebEngineScript>

namespace {

// Reads the document in reading order into blocks of runs of text; keeps
// each block's element and each link in this world, to scroll to and to
// follow. Hidden elements are left out, as the page shows them.
const char *const kReadPage = R"((() => {
    const blocks = [], elements = [], links = [];
    let block = null;
    const start = (kind, level, element) => {
        block = { kind, level, element: elements.length, runs: [] };
        blocks.push(block);
        elements.push(element);
    };
    const end = () => { block = null; };
    const kindOf = element => {
        const tag = element.localName;
        if (/^h[1-6]$/.test(tag)) return ['heading', Number(tag[1])];
        if (tag === 'li' || tag === 'dt' || tag === 'dd') return ['item', 0];
        if (tag === 'td' || tag === 'th' || tag === 'caption') return ['cell', 0];
        return ['paragraph', 0];
    };
    let budget = 20000;
    const walk = (node, link) => {
        if (--budget < 0) return;
        if (node.nodeType === Node.TEXT_NODE) {
            const text = node.data.replace(/\s+/g, ' ');
            if (!text.trim() && !(block && block.runs.length)) return;
            if (!block) start('paragraph', 0, node.parentElement);
            const run = { text };
            if (link !== undefined) run.link = link;
            block.runs.push(run);
            return;
        }
        if (node.nodeType !== Node.ELEMENT_NODE) return;
        const tag = node.localName;
        if (tag === 'script' || tag === 'style' || tag === 'template' || tag === 'noscript'
            || tag === 'head' || tag === 'title') return;
        const style = getComputedStyle(node);
        if (style.display === 'none' || style.visibility === 'hidden') return;
        if (tag === 'br') { end(); return; }
        if (tag === 'a' && node.hasAttribute('href')) {
            link = links.length;
            links.push(node);
        }
        const isBlock = !style.display.startsWith('inline') && style.display !== 'contents';
        if (isBlock) {
            end();
            const [kind, level] = kindOf(node);
            start(kind, level, node);
        }
        for (const child of node.childNodes) walk(child, link);
        if (isBlock) end();
    };
    if (document.body) walk(document.body, undefined);
    window.morvellanRead = { elements, links };
    return JSON.stringify({ title: document.title, href: location.href,
        ready: document.readyState === 'complete',
        blocks: blocks.filter(b => b.runs.some(run => run.text.trim())) });
})())";

constexpr auto kLinkScheme = "link";

// What a heading and a link are, said after each, as a screen reader says
// it in a web page: its script for Qt programs reads the text alone and
// would tell neither. In the window's own language.
QString headingWords(int level)
{
    return QStringLiteral(" %1级标题").arg(level);
}
const auto kLinkWords = QStringLiteral(" 链接");

// A page still on its way is read again a moment later, for so long.
constexpr int kReadAgainMs = 100;
constexpr int kReadAttempts = 100;

} // namespace

PageReader::PageReader(WebPage *page, const PageView::Hooks &hooks, QWidget *parent)
    : QTextEdit(parent)
    , m_page(page)
    , m_spoken(hooks.spokenText ? hooks.spokenText : [](const QString &text) { return text; })
{
    // The text view's own viewport, a plain widget, hands the focus to the
    // text; one of a class of its own says so, made now, since a toolkit
    // that describes it for a screen reader as it is made (Qt 6.11) would
    // never know.
    if (hooks.describeFocusHandedOn)
        hooks.describeFocusHandedOn(ReadingViewport::staticMetaObject);
    setViewport(new ReadingViewport);
    document()->documentLayout()->setPaintDevice(viewport());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    // Whatever the window's look says of text views: nothing of it shows.
    setAttribute(Qt::WA_NoSystemBackground);
    setStyleSheet(QStringLiteral("background: transparent; border: none"));
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            readPage();
    });
    // The page that comes in after the last such signal, once there; read
    // when its address has stayed a moment (a page may change it in a
    // loop).
    m_addressSettled.setSingleShot(true);
    m_addressSettled.setInterval(kReadAgainMs);
    connect(&m_addressSettled, &QTimer::timeout, this, &PageReader::readPage);
    connect(page, &QWebEnginePage::urlChanged, &m_addressSettled, qOverload<>(&QTimer::start));
    connect(page, &QWebEnginePage::titleChanged, this,
        [this](const QString &title) { setAccessibleName(m_spoken(title)); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &PageReader::scrollViewToCaret);
}

QObject *PageReader::textControl() const
{
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl"))
            return child;
    }
    return nullptr;
}

void PageReader::forgetPage()
{
    ++m_reading;
    m_scrolledToElement = -1;
    {
        const QSignalBlocker quiet(textControl());
        clear();
    }
    setAccessibleName({});
}

void PageReader::readPage()
{
    read(++m_reading, 0);
}

void PageReader::read(int reading, int attempt)
{
    m_page->runJavaScript(QString::fromUtf8(kReadPage), QWebEngineScript::ApplicationWorld,
        [this, reading, attempt, reader = QPointer(this)](const QVariant &result) {
            if (!reader || reading != m_reading)
                return;
            const QJsonObject page = QJsonDocument::fromJson(result.toString().toUtf8()).object();
            // Choices in quick succession may end in one signal that the
            // page has loaded, given while the last of them was still on its
            // way: read when the page's own document is there, whole.
            const bool whole = page.value(QStringLiteral("ready")).toBool()
                && QUrl(page.value(QStringLiteral("href")).toString()) == m_page->url();
            if (!whole && attempt < kReadAttempts) {
                QTimer::singleShot(kReadAgainMs, this, [this, reading, attempt] {
                    if (reading == m_reading)
                        read(reading, attempt + 1);
                });
                return;
            }
            show(page);
        });
}

void PageReader::show(const QJsonObject &page)
{
    setAccessibleName(m_spoken(page.value(QStringLiteral("title")).toString()));
    putText(textOf(page.value(QStringLiteral("blocks")).toArray()));
}

QTextDocument *PageReader::textOf(const QJsonArray &blocks)
{
    auto *text = new QTextDocument(this);
    text->setDefaultFont(font());
    QTextCursor cursor(text);
    bool first = true;
    for (const QJsonValue &block : blocks) {
        appendBlock(cursor, block.toObject(), first);
        first = false;
    }
    return text;
}

void PageReader::appendBlock(QTextCursor &cursor, const QJsonObject &block, bool first) const
{
    QTextBlockFormat format;
    if (block.value(QStringLiteral("kind")).toString() == u"heading")
        format.setHeadingLevel(block.value(QStringLiteral("level")).toInt());
    if (first)
        cursor.setBlockFormat(format);
    else
        cursor.insertBlock(format);
    // The block's element in the page, by its place among those read.
    cursor.block().setUserState(block.value(QStringLiteral("element")).toInt());
    appendRuns(cursor, block.value(QStringLiteral("runs")).toArray());
    if (format.headingLevel() > 0)
        cursor.insertText(headingWords(format.headingLevel()), QTextCharFormat());
}

void PageReader::appendRuns(QTextCursor &cursor, const QJsonArray &runs) const
{
    // A link is said to be one where its text ends.
    QTextCharFormat openLink;
    const auto endLink = [&cursor, &openLink] {
        if (openLink.isAnchor())
            cursor.insertText(kLinkWords, openLink);
        openLink = {};
    };
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        QString piece = m_spoken(run.value(QStringLiteral("text")).toString());
        // A block's text begins at its first word, as the page shows it.
        if (cursor.block().text().isEmpty()) {
            qsizetype lead = 0;
            while (lead < piece.size() && piece.at(lead).isSpace())
                ++lead;
            piece.remove(0, lead);
        }
        QTextCharFormat characters;
        if (run.contains(QStringLiteral("link"))) {
            characters.setAnchor(true);
            characters.setAnchorHref(QString::fromLatin1(kLinkScheme) + u':'
                + QString::number(run.value(QStringLiteral("link")).toInt()));
        }
        if (characters.anchorHref() != openLink.anchorHref())
            endLink();
        cursor.insertText(piece, characters);
        if (characters.isAnchor())
            openLink = characters;
    }
    endLink();
}

void PageReader::putText(QTextDocument *text)
{
    m_scrolledToElement = -1;
    // Put in whole: a screen reader told of every piece put in (Qt 6.11
    // tells it of each, whatever the editor's signals) or of the caret on
    // its way would take this text for where the user is, and falls behind
    // the user's keys. The editor deletes its own first document as it takes
    // the next; those made here are this one's to delete.
    const QPointer<QTextDocument> old = document();
    {
        const QSignalBlocker quiet(textControl());
        setDocument(text);
    }
    text->documentLayout()->setPaintDevice(viewport());
    if (old && old->parent() == this)
        delete old;
    // Read from the top: a screen reader on it meets the new page at once.
    if (hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void PageReader::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        followLink();
        event->accept();
        return;
    }
    // The recipe's start and end, as in a browser's page; its lines are
    // read whole anyway.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        && !(event->modifiers() & Qt::ShiftModifier)) {
        moveCursor(event->key() == Qt::Key_Home ? QTextCursor::Start : QTextCursor::End);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void PageReader::paintEvent(QPaintEvent *)
{
    // The page draws itself underneath.
}

void PageReader::followLink()
{
    QTextCursor cursor = textCursor();
    QString href = cursor.charFormat().anchorHref();
    // Else the first link of the line.
    for (QTextBlock::iterator it = cursor.block().begin(); href.isEmpty() && !it.atEnd(); ++it)
        href = it.fragment().charFormat().anchorHref();
    const QString prefix = QString::fromLatin1(kLinkScheme) + u':';
    if (!href.startsWith(prefix))
        return;
    m_page->userActed();
    m_page->runJavaScript(QStringLiteral("(r => r && r.links[%1] && r.links[%1].click())"
                                         "(window.morvellanRead)")
                              .arg(href.mid(prefix.size()).toInt()),
        QWebEngineScript::ApplicationWorld);
}

void PageReader::_q_ensureVisible(const QRectF &rect)
{
    const int position = document()->documentLayout()->hitTest(rect.center(), Qt::FuzzyHit);
    if (position >= 0)
        scrollViewTo(document()->findBlock(position));
}

void PageReader::scrollViewToCaret()
{
    scrollViewTo(textCursor().block());
}

void PageReader::scrollViewTo(const QTextBlock &block)
{
    const int element = block.userState();
    if (element < 0 || element == m_scrolledToElement)
        return;
    m_scrolledToElement = element;
    m_page->runJavaScript(
        QStringLiteral("(r => r && r.elements[%1] && r.elements[%1]"
                       ".scrollIntoView({ block: 'nearest' }))(window.morvellanRead)")
            .arg(element),
        QWebEngineScript::ApplicationWorld);
}
