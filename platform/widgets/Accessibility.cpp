#include "Accessibility.h"

#include "ButtonTabBar.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// One tab of a tab bar.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar *bar, int index)
        : m_bar(bar)
        , m_index(index)
    { }

    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_bar->tabText(m_index);
        if (t == QAccessible::Description)
            return pageText();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        if (!isValid())
            return state;
        const bool current = m_index == m_bar->currentIndex();
        state.selected = current;
        state.focused = current && m_bar->hasFocus();
        state.invisible = !m_bar->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The text a page shows in labels, which take no focus and so are never
    // read otherwise (the About page's host, say).
    QString pageText() const
    {
        const auto *control = qobject_cast<QTabWidget *>(m_bar->parent());
        const QWidget *page = control ? control->widget(m_index) : nullptr;
        if (!page)
            return {};
        QStringList texts;
        for (const QLabel *label : page->findChildren<QLabel *>()) {
            if (!label->isHidden() && !label->text().isEmpty())
                texts.append(label->text());
        }
        return texts.join(u' ');
    }

    QPointer<QTabBar> m_bar;
    int m_index;
};

class TabBarAccessible final : public QAccessibleWidget
{
public:
    explicit TabBarAccessible(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    { }

    ~TabBarAccessible() override
    {
        for (QAccessibleInterface *tab : std::as_const(m_tabs)) {
            if (tab)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(tab));
        }
    }

    int childCount() const override { return bar()->count(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (m_tabs.size() <= index)
            m_tabs.resize(index + 1, nullptr);
        if (!m_tabs[index]) {
            m_tabs[index] = new TabAccessible(bar(), index);
            QAccessible::registerAccessibleInterface(m_tabs[index]);
        }
        return m_tabs[index];
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(m_tabs.indexOf(const_cast<QAccessibleInterface *>(child)));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    mutable QList<QAccessibleInterface *> m_tabs;
};

// A window's controls, less those hidden for good (hidden while the window
// shows): a screen reader need not meet them.
class ShownControlsAccessible final : public QAccessibleWidget
{
public:
    explicit ShownControlsAccessible(QWidget *window)
        : QAccessibleWidget(window, window->isWindow() ? QAccessible::Window : QAccessible::Client)
    { }

    int childCount() const override { return int(controls().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = controls();
        return index >= 0 && index < shown.size()
            ? QAccessible::queryAccessibleInterface(shown[index])
            : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(controls().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> controls() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            auto *control = qobject_cast<QWidget *>(object);
            if (control && !control->isWindow() && !control->isHidden())
                shown.append(control);
        }
        return shown;
    }
};

// A control that hands the keyboard focus on to another says it has the
// focus only when it has it itself: the toolkit's account says so whenever
// the other has it, and a screen reader then meets two. Where the other is
// a part of the control's own (a text standing in front of what it reads,
// say), a screen reader meets that part alone.
class FocusHandedOnAccessible final : public QAccessibleWidget
{
public:
    explicit FocusHandedOnAccessible(QWidget *control)
        : QAccessibleWidget(control, QAccessible::Client)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }

    int childCount() const override
    {
        return ownPart() ? 1 : QAccessibleWidget::childCount();
    }

    QAccessibleInterface *child(int index) const override
    {
        if (QWidget *part = ownPart())
            return index == 0 ? QAccessible::queryAccessibleInterface(part) : nullptr;
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (QWidget *part = ownPart())
            return child && child->object() == part ? 0 : -1;
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QWidget *ownPart() const
    {
        QWidget *taker = widget()->focusProxy();
        return taker && widget()->isAncestorOf(taker) ? taker : nullptr;
    }
};

enum class Account { ShownControlsOnly, FocusHandedOn };

// The classes told of, by their meta-objects, which a rename keeps.
QList<std::pair<const QMetaObject *, Account>> &toldOf()
{
    static QList<std::pair<const QMetaObject *, Account>> classes;
    return classes;
}

// The application with the windows that can show: a window drawn off
// screen (Qt Quick's, which the web engine draws through) is left out.
class ShownWindowsApplication final : public QAccessibleApplication
{
public:
    int childCount() const override { return int(windows().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QObject *> shown = windows();
        return index >= 0 && index < shown.size()
            ? QAccessible::queryAccessibleInterface(shown.at(index))
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(windows().indexOf(child->object())) : -1;
    }

private:
    // As the toolkit lists them, less those drawn off screen.
    static QList<QObject *> windows()
    {
        QList<QObject *> shown;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup
                || (window->inherits("QQuickWindow") && !window->isExposed()))
                continue;
            if (QAccessibleInterface *root = window->accessibleRoot(); root && root->object())
                shown.append(root->object());
        }
        return shown;
    }
};

bool isClass(const QString &className, const QMetaObject &type)
{
    return className == QLatin1String(type.className());
}

// Asked for every object, under each of its classes' names in turn, and
// some objects are still being made or taken apart when asked: the name is
// looked at first, the object only for a class of ours.
QAccessibleInterface *describe(const QString &className, QObject *object)
{
    if (object == qApp)
        return new ShownWindowsApplication;
    if (isClass(className, QStackedWidget::staticMetaObject)) {
        auto *stack = static_cast<QStackedWidget *>(object);
        if (qobject_cast<QTabWidget *>(stack->parent()))
            return new QAccessibleWidget(stack, QAccessible::Client); // layout: passed over
        return nullptr;
    }
    if (isClass(className, ButtonTabBar::staticMetaObject))
        return new TabBarAccessible(static_cast<ButtonTabBar *>(object));
    for (const auto &[type, account] : std::as_const(toldOf())) {
        if (!isClass(className, *type))
            continue;
        auto *control = static_cast<QWidget *>(object);
        if (account == Account::ShownControlsOnly)
            return new ShownControlsAccessible(control);
        return new FocusHandedOnAccessible(control);
    }
    return nullptr;
}

void tellOf(const QMetaObject &type, Account account)
{
    describeControls();
    if (!toldOf().contains(std::pair(&type, account)))
        toldOf().append(std::pair(&type, account));
}

} // namespace

void describeControls()
{
    static const bool installed = (QAccessible::installFactory(describe), true);
    Q_UNUSED(installed);
}

void describeShownControlsOnly(const QMetaObject &windowType)
{
    tellOf(windowType, Account::ShownControlsOnly);
}

void describeFocusHandedOn(const QMetaObject &controlType)
{
    tellOf(controlType, Account::FocusHandedOn);
}
