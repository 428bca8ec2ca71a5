#pragma once

#include <QElapsedTimer>
#include <QListWidget>

#include <functional>

// A single-selection list that reports every change of selection through
// OnClick and selects by typed text: characters typed without a pause of
// SearchPause build a search text, Backspace takes one back, and the first
// item from the top that begins with it (any case) becomes the selection.
class TListBox final : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    static constexpr int SearchPause = 500; // ms

    explicit TListBox(QWidget *parent = nullptr);

    std::function<void(QObject *Sender)> OnClick;

    // The selected row, or -1.
    int ItemIndex() const;

    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    void keyboardSearch(const QString &text) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void ContinueSearch();
    void SelectFirstMatch();

    QString m_search;
    QElapsedTimer m_sinceLastKey;
    int m_itemHeight = 19;
};
