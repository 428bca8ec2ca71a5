#include "PageReader.h"

#include "WebPage.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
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
        block = { k: kind, l: level, e: elements.length, r: [] };
        blocks.push(block);
        elements.push(element);
    };
    const end = () => { block = null; };
    const kindOf = element => {
        const tag = element.localName;
        if (/^h[1-6]$/.test(tag)) return ['h', Number(tag[1])];
        if (tag === 'li' || tag === 'dt' || tag === 'dd') return ['i', 0];
        if (tag === 'td' || tag === 'th' || tag === 'caption') return ['c', 0];
        return ['p', 0];
    };
    let budget = 20000;
    const walk = (node, link) => {
        if (--budget < 0) return;
        if (node.nodeType === Node.TEXT_NODE) {
            const text = node.data.replace(/\s+/g, ' ');
            if (!text.trim() && !(block && block.r.length)) return;
            if (!block) start('p', 0, node.parentElement);
            const run = { t: text };
            if (link !== undefined) run.a = link;
            block.r.push(run);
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
        blocks: blocks.filter(b => b.r.some(r => r.t.trim())) });
})())";

constexpr auto kLinkScheme = "link";

// What a heading and a link are, said after each, as a screen reader says
// it in a web page: its script for Qt programs reads the text alone and
// would tell neither. In the window's own language.
QString HeadingWords(int level)
{
    return QStringLiteral(" %1级标题").arg(level);
}
const auto kLinkWords = QStringLiteral(" 链接");

// A page still on its way is read again a moment later, for so long.
constexpr int kReadAgainMs = 100;
constexpr int kReadAttempts = 100;

// A part that hands the keyboard focus on says it has it whenever the one
// it hands it to has it, and a screen reader then meets two with the focus.
class HandsFocusOn : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }
};

// The page view as a screen reader meets it where a reading text stands in
// front of the engine's view: that text, and not the engine's own tree of
// the page (which a screen reader cannot read, and some of whose nodes say
// they have the focus when they have not).
class ReadPageView final : public HandsFocusOn
{
public:
    explicit ReadPageView(QWidget *view)
        : HandsFocusOn(view, QAccessible::Client)
    { }

    int childCount() const override { return reader() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && reader() ? QAccessible::queryAccessibleInterface(reader()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == reader() ? 0 : -1;
    }

private:
    PageReader *reader() const { return widget()->findChild<PageReader *>(); }
};

QAccessibleInterface *DescribeReadPageViews(const QString &className, QObject *object)
{
    if (className == u"WebView" && static_cast<QWidget *>(object)->findChild<PageReader *>())
        return new ReadPageView(static_cast<QWidget *>(object));
    // The reading text's viewport, a plain widget that hands the focus to it.
    if (className == u"QWidget") {
        auto *reader = qobject_cast<PageReader *>(object->parent());
        if (reader && reader->viewport() == object)
            return new HandsFocusOn(static_cast<QWidget *>(object), QAccessible::Client);
    }
    return nullptr;
}

} // namespace

PageReader::PageReader(
    WebPage *page, std::function<QString(const QString &)> spoken, QWidget *parent)
    : QTextEdit(parent)
    , m_page(page)
    , m_spoken(std::move(spoken))
{
    static const bool described = (QAccessible::installFactory(DescribeReadPageViews), true);
    Q_UNUSED(described);
    // The text view's own viewport was made before this was a reading text,
    // and a toolkit that describes it for a screen reader as it is made
    // (Qt 6.11) would never know it hands the focus on: one made now.
    setViewport(new QWidget);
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
    m_shownBlock = -1;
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
            const QJsonObject read = QJsonDocument::fromJson(result.toString().toUtf8()).object();
            // Choices in quick succession may end in one signal that the
            // page has loaded, given while the last of them was still on its
            // way: read when the page's own document is there, whole.
            const bool whole = read.value(QStringLiteral("ready")).toBool()
                && QUrl(read.value(QStringLiteral("href")).toString()) == m_page->url();
            if (!whole && attempt < kReadAttempts) {
                QTimer::singleShot(kReadAgainMs, this, [this, reading, attempt] {
                    if (reading == m_reading)
                        this->read(reading, attempt + 1);
                });
                return;
            }
            show(read);
        });
}

void PageReader::show(const QJsonObject &read)
{
    setAccessibleName(m_spoken(read.value(QStringLiteral("title")).toString()));
    // Made up aside and put in whole: a screen reader told of every piece
    // put in (Qt 6.11 tells it of each, whatever the editor's signals) or of
    // the caret on its way would take this text for where the user is, and
    // falls behind the user's keys.
    auto *text = new QTextDocument(this);
    text->setDefaultFont(font());
    QTextCursor cursor(text);
    bool first = true;
    for (const QJsonValue &value : read.value(QStringLiteral("blocks")).toArray()) {
        const QJsonObject block = value.toObject();
        QTextBlockFormat format;
        if (block.value(QStringLiteral("k")).toString() == u"h")
            format.setHeadingLevel(block.value(QStringLiteral("l")).toInt());
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        first = false;
        // The block's element in the page, by its place among those read.
        cursor.block().setUserState(block.value(QStringLiteral("e")).toInt());
        // A link is said to be one where its text ends.
        QTextCharFormat openLink;
        const auto endLink = [&cursor, &openLink] {
            if (openLink.isAnchor())
                cursor.insertText(kLinkWords, openLink);
            openLink = {};
        };
        for (const QJsonValue &runValue : block.value(QStringLiteral("r")).toArray()) {
            const QJsonObject run = runValue.toObject();
            QString piece = m_spoken(run.value(QStringLiteral("t")).toString());
            // A block's text begins at its first word, as the page shows it.
            if (cursor.block().text().isEmpty()) {
                qsizetype lead = 0;
                while (lead < piece.size() && piece.at(lead).isSpace())
                    ++lead;
                piece.remove(0, lead);
            }
            QTextCharFormat characters;
            if (run.contains(QStringLiteral("a"))) {
                characters.setAnchor(true);
                characters.setAnchorHref(QString::fromLatin1(kLinkScheme) + u':'
                    + QString::number(run.value(QStringLiteral("a")).toInt()));
            }
            if (characters.anchorHref() != openLink.anchorHref())
                endLink();
            cursor.insertText(piece, characters);
            if (characters.isAnchor())
                openLink = characters;
        }
        endLink();
        if (format.headingLevel() > 0)
            cursor.insertText(HeadingWords(format.headingLevel()), QTextCharFormat());
    }
    m_shownBlock = -1;
    // The editor deletes its own first document as it takes the next; those
    // made here are this one's to delete.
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
    if (element < 0 || element == m_shownBlock)
        return;
    m_shownBlock = element;
    m_page->runJavaScript(
        QStringLiteral("(r => r && r.elements[%1] && r.elements[%1]"
                       ".scrollIntoView({ block: 'nearest' }))(window.morvellanRead)")
            .arg(element),
        QWebEngineScript::ApplicationWorld);
}
