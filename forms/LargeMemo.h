#pragma once
// A memo for texts of millions of lines (the random-variables page's
// sample). The text is one UTF-8 string with a table of where each line
// starts; only the lines in view are laid out, so taking, reading and
// showing a text costs about what copying it does. It has the memo's line
// list (an empty text has no lines; a final line break adds none), no word
// wrap, and the editing a plain text field has: typing, line breaks,
// deleting, the caret keys with and without Shift, selecting with the
// mouse, the clipboard (with the window system's selection), undo and
// redo, and a context menu. Tab moves on to the next control.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include "forms/Place.h"

class QTextLayout;

namespace forms {

class LargeMemo : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit LargeMemo(Place where = {});
  ~LargeMemo() override;

  const std::string& Text() const { return text_; }
  // The whole text; the caret goes to its start and undo starts afresh.
  void SetText(std::string text);
  void Clear() { SetText(std::string()); }
  // The lines by the memo's rules, each without its line break (and
  // without a '\r' before it).
  std::vector<std::string> Lines() const;
  int LineCount() const;
  // Lines, each ended by a line break, added after the last line: after a
  // last line without its line break they start on a line of their own.
  // The caret and the selection stay; undo starts afresh.
  void AppendLines(std::string_view lines);

  // Text put in at the caret in place of the selection, as typed or
  // pasted ("\r\n" and a lone '\r' become line breaks).
  void InsertText(std::string_view text);
  // The caret, as an offset into Text().
  std::size_t CursorPosition() const { return cursor_; }
  // Moves the caret (to the nearest character boundary at or before
  // `position`), keeping the selection's other end or not; the caret is
  // scrolled into view.
  void SetCursorPosition(std::size_t position, bool keepAnchor = false);
  std::string SelectedText() const;
  void SelectAll();
  void Undo();
  void Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Cut();
  void Copy() const;
  void Paste();

  // The first line in view (counted from 0).
  int FirstVisibleLine() const;

 signals:
  // Every change of the text, set or typed.
  void Change();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;

 private:
  // One change of the text, as undo and redo replay it.
  struct Edit {
    std::size_t at = 0;
    std::string removed, inserted;
    std::size_t cursorBefore = 0, anchorBefore = 0;
  };

  // ---- the text and its lines
  // Lines as shown: a text ending in a line break shows an empty last line.
  std::size_t ShownLines() const { return starts_.size(); }
  std::size_t LineOf(std::size_t position) const;
  std::size_t LineStart(std::size_t line) const { return starts_[line]; }
  // The end of the line, before its line break.
  std::size_t LineEnd(std::size_t line) const;
  std::string_view LineBytes(std::size_t line) const;
  void IndexFrom(std::size_t line);
  // Replaces [from, to) of the text by `inserted`, the line table with it.
  void Replace(std::size_t from, std::size_t to, std::string_view inserted);
  // A change made by the user: recorded for undo (typing merged into one
  // step), the caret after it.
  void UserReplace(std::size_t from, std::size_t to, std::string_view inserted, bool typing);
  void Changed();

  // ---- the caret
  std::size_t PreviousCharacter(std::size_t position) const;
  std::size_t NextCharacter(std::size_t position) const;
  std::size_t PreviousWord(std::size_t position) const;
  std::size_t NextWord(std::size_t position) const;
  // The position on `line` nearest to x (in the line's own coordinates).
  std::size_t PositionAtX(std::size_t line, qreal x) const;
  qreal XOf(std::size_t position) const;
  std::size_t PositionAt(const QPoint& viewportPoint) const;
  void MoveCaret(std::size_t position, bool keepAnchor, bool keepGoal = false);
  void DeleteSelection();
  bool HandleKey(QKeyEvent* event, bool apply);

  // ---- the view
  int LineHeight() const;
  int VisibleLines() const;
  void UpdateScrollBars();
  void EnsureCaretVisible();
  void WidenTo(qreal width);
  void MeasureLongestLine();
  void RestartBlink();
  void LayOut(QTextLayout& layout, std::size_t line) const;

  std::string text_;
  std::vector<std::size_t> starts_{0};  // where each shown line starts
  std::size_t cursor_ = 0, anchor_ = 0;
  qreal goalX_ = -1;  // the column Up and Down keep, -1 for the caret's own
  std::vector<Edit> undo_, redo_;
  bool typingStep_ = false;  // the last undo step may take more typing
  qreal widest_ = 0;         // the widest line seen, in pixels
  bool caretShown_ = false;
  bool selecting_ = false;  // the left button held over the text
  QBasicTimer blink_, autoScroll_;
};

}  // namespace forms
