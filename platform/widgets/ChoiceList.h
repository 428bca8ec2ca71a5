#pragma once

#include <QListWidget>

#include <memory>

class RowDelegate;
class TypeToSelect;

// A single-selection list of texts to choose from, which says `chosen`
// whenever the user chooses one: at every change of selection, and when a
// click or the text typed chooses the one already selected. As in a Windows
// list box, only the left mouse button chooses. It selects by typed text:
// characters typed (or committed by an input method) without a pause of
// SearchPause build a search text, Backspace takes one back, and the first
// item from the top that begins with it (any case) becomes the choice. Once
// one is chosen, the list always has one.
//
// Items show their own text, cut at the list's edge; one that does not fit
// shows whole in a tooltip.
class ChoiceList : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    Q_PROPERTY(bool alignLeft READ alignLeft WRITE setAlignLeft)

public:
    static constexpr int SearchPause = 500; // ms

    explicit ChoiceList(QWidget *parent = nullptr);
    ~ChoiceList() override;

    // The selected row, or -1.
    int selectedRow() const;

    int itemHeight() const;
    void setItemHeight(int height);

    // Keeps the list at the left edge of its parent, as tall as the parent.
    bool alignLeft() const { return m_alignLeft; }
    void setAlignLeft(bool align);

    void keyboardSearch(const QString &text) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void chosen();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;

private:
    void selectFirstMatch(const QString &search);
    void fillParentHeight();

    std::unique_ptr<TypeToSelect> m_typeToSelect;
    RowDelegate *m_rows;
    int m_pressedChosenRow = -1; // the chosen row, when the left button went down on it
    bool m_alignLeft = false;
};
