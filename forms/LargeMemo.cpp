/*
 * Edits and shows a plain text kept as one UTF-8 string, with a table of line starts beside it, so
 * that a line is found by binary search and painting lays out just the exposed lines. Positions
 * are byte offsets at character starts; Qt's layouts count UTF-16 units, and the two are converted
 * where they meet. Typing, pasting and deleting pass through UserReplace, which records an undo
 * step and calls Replace, where text and table change together. Changed then sets the scroll bars,
 * repaints and emits the signal. MoveCaret moves the caret and ends a run of typing.
 */
#include "forms/LargeMemo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimerEvent>

#include "platform/Utf8.h"

namespace forms {

namespace {

// Between the frame and the text, as a plain text field has it.
constexpr int kMargin = 4;
// Wider than any line: no line is wrapped.
constexpr qreal kUnboundedWidth = 1e7;

// The bytes after the first of a multi-byte UTF-8 character have the form 10xxxxxx. In "é", C3 A9,
// the second byte masked with C0 gives 80, the first gives C0.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

QString ToQ(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToStd(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// "\r\n" and a lone '\r' as line breaks, in place; a text without '\r'
// is left untouched.
void NormalizeBreaks(std::string& text) {
  // The write index never overtakes the read index, so one pass over the same buffer is enough.
  // "a\r\n\rb" becomes "a\n\nb": the pair gives one break, the lone '\r' another, and the length
  // drops from 5 to 4.
  std::size_t read = text.find('\r');
  if (read == std::string::npos) return;
  std::size_t write = read;
  for (; read < text.size(); ++read) {
    if (text[read] == '\r') {
      text[write++] = '\n';
      if (read + 1 < text.size() && text[read + 1] == '\n') ++read;
    } else {
      text[write++] = text[read];
    }
  }
  text.resize(write);
}

// A character of a word, for the word moves and the double click.
bool IsWordCharacter(char32_t c) { return c == U'_' || QChar::isLetterOrNumber(c); }

}  // namespace

LargeMemo::LargeMemo(Place where) : QAbstractScrollArea(where.Parent()) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  // The vertical bar counts lines and the horizontal one pixels, hence the different steps.
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(20);
  UpdateScrollBars();
  where.Put(this);
}

LargeMemo::~LargeMemo() = default;

// ==================================================================== the text

void LargeMemo::SetText(std::string text) {
  text_ = std::move(text);
  NormalizeBreaks(text_);
  starts_ = std::vector<std::size_t>{0};  // the former table's room given back
  IndexFrom(0);
  cursor_ = anchor_ = 0;
  goalX_ = -1;
  // The recorded edits hold offsets into the former text and would damage the new one if they were
  // replayed.
  undo_.clear();
  redo_.clear();
  typingStep_ = false;
  // WidenTo can only raise the width, so the former text's width has to be dropped before
  // measuring.
  widest_ = 0;
  MeasureLongestLine();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  Changed();
}

std::vector<std::string> LargeMemo::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(LineCount()));
  for (int k = 0; k < LineCount(); ++k) lines.emplace_back(LineBytes(static_cast<std::size_t>(k)));
  return lines;
}

// A final line break ends the last line and does not begin another. "a\nb\n" has starts 0, 2 and
// 4, three shown lines, but counts 2, the same as "a\nb". An empty text counts 0 although one
// empty line is shown.
int LargeMemo::LineCount() const {
  if (text_.empty()) return 0;
  const std::size_t lines = ShownLines() - (text_.back() == '\n' ? 1 : 0);
  return static_cast<int>(std::min<std::size_t>(lines, INT_MAX));
}

// Adds whole lines at the end without moving the caret or the selection, whose offsets stay valid
// because nothing before the end shifts. An unfinished last line is closed with a break first, so
// the new text starts a line of its own.
void LargeMemo::AppendLines(std::string_view lines) {
  if (lines.empty()) return;
  if (!text_.empty() && text_.back() != '\n') {
    text_ += '\n';
    starts_.push_back(text_.size());
  }
  const std::size_t last = ShownLines() - 1;  // starts where the lines go
  text_.append(lines);
  // Just the added tail is normalized: the text before it has no '\r' left, and copying all of it
  // for each addition would be slow for a long text.
  if (lines.find('\r') != std::string_view::npos) {
    std::string tail = text_.substr(starts_[last]);
    NormalizeBreaks(tail);
    text_.replace(starts_[last], std::string::npos, tail);
  }
  IndexFrom(last);
  // The addition is not recorded as an edit, so the history is dropped and the user cannot undo
  // across it.
  undo_.clear();
  redo_.clear();
  typingStep_ = false;
  // The widest of the new lines by their bytes, measured.
  std::size_t longest = last;
  for (std::size_t k = last; k < ShownLines(); ++k)
    if (LineBytes(k).size() > LineBytes(longest).size()) longest = k;
  WidenTo(QFontMetricsF(font()).horizontalAdvance(ToQ(LineBytes(longest))));
  Changed();
}

std::size_t LargeMemo::LineOf(std::size_t position) const {
  return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), position) -
                                  starts_.begin()) -
         1;
}

// The end is the offset of the line's '\n', which is not part of the line; the last line ends with
// the text.
std::size_t LargeMemo::LineEnd(std::size_t line) const {
  return line + 1 < ShownLines() ? starts_[line + 1] - 1 : text_.size();
}

// The view points into the text itself and is good only until the text changes.
std::string_view LargeMemo::LineBytes(std::size_t line) const {
  return std::string_view(text_).substr(LineStart(line), LineEnd(line) - LineStart(line));
}

// The table from `line` on, found again in the text: the line breaks are
// counted first, so that the table takes its size once.
void LargeMemo::IndexFrom(std::size_t line) {
  if (line >= ShownLines()) line = ShownLines() - 1;
  starts_.resize(line + 1);
  if (line == 0) starts_[0] = 0;
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* p = begin + starts_[line];
  starts_.reserve(starts_.size() + static_cast<std::size_t>(std::count(p, end, '\n')));
  while (p < end) {
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (found == nullptr) break;
    p = static_cast<const char*>(found) + 1;
    starts_.push_back(static_cast<std::size_t>(p - begin));
  }
}

// Changes text and table together and leaves caret, history and signal to the caller. It needs
// from <= to <= the text's size, and inserted text with '\n' as its only line break. Replacing 1
// to 4 of "ab\ncd\nef" by "X" turns starts 0, 3, 6 into 0, 4: 3 goes, and 6 becomes 6 - 3 + 1.
void LargeMemo::Replace(std::size_t from, std::size_t to, std::string_view inserted) {
  const std::size_t removed = to - from;
  // The lines that start inside the replaced piece go, those of the
  // inserted text come, and the later ones move with the text.
  const auto first = std::upper_bound(starts_.begin(), starts_.end(), from);
  // A start equal to `from` stays, since the break before it is untouched; a start equal to `to`
  // goes, since its break is the last byte removed.
  const auto last = std::upper_bound(first, starts_.end(), to);
  std::vector<std::size_t> added;
  for (std::size_t i = inserted.find('\n'); i != std::string_view::npos;
       i = inserted.find('\n', i + 1))
    added.push_back(from + i + 1);
  // Subtracting first cannot wrap below zero: these starts lie beyond `to`, which is at least the
  // removed length.
  for (auto it = last; it != starts_.end(); ++it) *it = *it - removed + inserted.size();
  const auto at = starts_.erase(first, last);
  starts_.insert(at, added.begin(), added.end());
  // The table was corrected from the old offsets, and LineOf below needs both in their new state.
  text_.replace(from, removed, inserted.data(), inserted.size());
  // The widest of the lines the change made, by their bytes, measured.
  const std::size_t line = LineOf(from);
  std::size_t longest = line;
  for (std::size_t k = line; k <= line + added.size() && k < ShownLines(); ++k)
    if (LineBytes(k).size() > LineBytes(longest).size()) longest = k;
  WidenTo(QFontMetricsF(font()).horizontalAdvance(ToQ(LineBytes(longest))));
}

void LargeMemo::UserReplace(std::size_t from, std::size_t to, std::string_view inserted,
                            bool typing) {
  // Undone edits carry offsets into a text that this change makes different, so they can no longer
  // be redone.
  redo_.clear();
  // Typed text joins the previous step when that was typing too, nothing is selected and the caret
  // stands right at its end. After "ab" typed at 5, a "c" at 7 extends the step to "abc", and one
  // Undo removes all three. Typing over a selection starts a new step that keeps the replaced
  // text.
  if (typing && typingStep_ && from == to && !undo_.empty() &&
      undo_.back().at + undo_.back().inserted.size() == from) {
    undo_.back().inserted.append(inserted);
  } else {
    // Taken before Replace, while the removed text and the old caret and anchor are still there to
    // be saved.
    undo_.push_back(Edit{from, text_.substr(from, to - from), std::string(inserted), cursor_,
                         anchor_});
  }
  Replace(from, to, inserted);
  // Set before Changed, so that a handler of the signal finds the caret inside the new text.
  cursor_ = anchor_ = from + inserted.size();
  goalX_ = -1;
  typingStep_ = typing;
  Changed();
  EnsureCaretVisible();
  RestartBlink();
}

// Callers bring text, table and caret into agreement before this: the signal may run handlers at
// once, and they may read any of them.
void LargeMemo::Changed() {
  UpdateScrollBars();
  viewport()->update();
  emit Change();
}

// Replaces the selection, or inserts at the caret when there is none. The breaks are normalized
// first because Replace looks for '\n' alone, and the insertion is an undo step of its own.
void LargeMemo::InsertText(std::string_view text) {
  std::string normalized(text);
  NormalizeBreaks(normalized);
  UserReplace(std::min(cursor_, anchor_), std::max(cursor_, anchor_), normalized, false);
}

// A position past the end becomes the end, and one inside a character moves back to its first
// byte: in "é", offset 1 becomes 0. Other methods rely on the caret never splitting a character.
void LargeMemo::SetCursorPosition(std::size_t position, bool keepAnchor) {
  position = std::min(position, text_.size());
  while (position > 0 && position < text_.size() && IsContinuation(text_[position])) --position;
  MoveCaret(position, keepAnchor);
}

std::string LargeMemo::SelectedText() const {
  const std::size_t from = std::min(cursor_, anchor_);
  return text_.substr(from, std::max(cursor_, anchor_) - from);
}

// The caret goes to the end, so the view scrolls there; typing afterwards begins a new undo step.
void LargeMemo::SelectAll() {
  anchor_ = 0;
  cursor_ = text_.size();
  typingStep_ = false;
  EnsureCaretVisible();
  viewport()->update();
}

// Puts the removed text back in place of the inserted one and restores the caret and selection of
// that moment. The record moves to the redo list unchanged, since it holds what both directions
// need. Steps must be undone newest first, because their offsets fit only the text that step left.
void LargeMemo::Undo() {
  if (undo_.empty()) return;
  Edit edit = std::move(undo_.back());
  undo_.pop_back();
  Replace(edit.at, edit.at + edit.inserted.size(), edit.removed);
  cursor_ = edit.cursorBefore;
  anchor_ = edit.anchorBefore;
  redo_.push_back(std::move(edit));
  typingStep_ = false;
  goalX_ = -1;
  Changed();
  EnsureCaretVisible();
}

void LargeMemo::Redo() {
  if (redo_.empty()) return;
  Edit edit = std::move(redo_.back());
  redo_.pop_back();
  Replace(edit.at, edit.at + edit.removed.size(), edit.inserted);
  // Redo leaves the caret behind the inserted text, where the edit itself had put it.
  cursor_ = anchor_ = edit.at + edit.inserted.size();
  undo_.push_back(std::move(edit));
  typingStep_ = false;
  goalX_ = -1;
  Changed();
  EnsureCaretVisible();
}

void LargeMemo::Cut() {
  if (cursor_ == anchor_) return;
  // The copy has to come first, while the selection still exists.
  Copy();
  DeleteSelection();
}

void LargeMemo::Copy() const {
  // With nothing selected the clipboard keeps what it had.
  if (cursor_ != anchor_) QGuiApplication::clipboard()->setText(ToQ(SelectedText()));
}

void LargeMemo::Paste() {
  const QString text = QGuiApplication::clipboard()->text();
  if (!text.isEmpty()) InsertText(ToStd(text));
}

void LargeMemo::DeleteSelection() {
  if (cursor_ != anchor_)
    UserReplace(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {}, false);
}

// ==================================================================== the caret

std::size_t LargeMemo::PreviousCharacter(std::size_t position) const {
  // Steps back one code point, over continuation bytes to the first byte: in "aé", from 3 to 1. At
  // the start of the text it stays there.
  if (position == 0) return 0;
  --position;
  while (position > 0 && IsContinuation(text_[position])) --position;
  return position;
}

std::size_t LargeMemo::NextCharacter(std::size_t position) const {
  if (position >= text_.size()) return text_.size();
  ++position;
  while (position < text_.size() && IsContinuation(text_[position])) ++position;
  return position;
}

// To the start of the next word: over the rest of this word, then over
// what stands between (blanks, signs, line breaks).
std::size_t LargeMemo::NextWord(std::size_t position) const {
  // In "foo, bar" a move from 1 passes the word to 3, then the comma and the blank to 5. The
  // decoder is given a copy of the position, so the loop's own is advanced by NextCharacter alone.
  auto wordAt = [this](std::size_t p) {
    std::size_t at = p;
    return IsWordCharacter(vx::DecodeUtf8(text_, at));
  };
  while (position < text_.size() && wordAt(position)) position = NextCharacter(position);
  while (position < text_.size() && !wordAt(position)) position = NextCharacter(position);
  return position;
}

// To the start of this word, or of the previous one.
std::size_t LargeMemo::PreviousWord(std::size_t position) const {
  // Looks at the character before the position, so from the start of a word it goes on to the
  // previous one: in "foo, bar", from 5 back over the blank and comma to 3, then to 0.
  auto wordBefore = [this](std::size_t p) {
    std::size_t at = PreviousCharacter(p);
    return IsWordCharacter(vx::DecodeUtf8(text_, at));
  };
  while (position > 0 && !wordBefore(position)) position = PreviousCharacter(position);
  while (position > 0 && wordBefore(position)) position = PreviousCharacter(position);
  return position;
}

// Measuring, hit testing and painting all use this layout, so the caret stands where the glyphs
// are drawn. The line is laid out as one row, whatever its length.
void LargeMemo::LayOut(QTextLayout& layout, std::size_t line) const {
  layout.setText(ToQ(LineBytes(line)));
  layout.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  // Keeps the shaped text after the layout ends, so that the questions and drawing that follow do
  // not shape it again.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine row = layout.createLine();
  if (row.isValid()) row.setLineWidth(kUnboundedWidth);
  layout.endLayout();
}

std::size_t LargeMemo::PositionAtX(std::size_t line, qreal x) const {
  QTextLayout layout;
  LayOut(layout, line);
  // Gives the caret place nearest to x as a UTF-16 index. Encoding the text before it back to
  // UTF-8 gives the byte offset: index 1 in "éa" is byte 2. This needs a line of valid UTF-8.
  const int index = layout.lineCount() > 0 ? layout.lineAt(0).xToCursor(x) : 0;
  const QString text = layout.text();
  return LineStart(line) +
         static_cast<std::size_t>(QStringView(text).left(index).toUtf8().size());
}

qreal LargeMemo::XOf(std::size_t position) const {
  const std::size_t line = LineOf(position);
  QTextLayout layout;
  LayOut(layout, line);
  if (layout.lineCount() == 0) return 0;
  // The reverse of PositionAtX: the bytes before the position are decoded and their UTF-16 units
  // counted.
  const int index = static_cast<int>(
      ToQ(std::string_view(text_).substr(LineStart(line), position - LineStart(line))).size());
  return layout.lineAt(0).cursorToX(index);
}

std::size_t LargeMemo::PositionAt(const QPoint& point) const {
  const long long row =
      FirstVisibleLine() +
      static_cast<long long>(std::floor(static_cast<double>(point.y() - kMargin) / LineHeight()));
  const std::size_t line = static_cast<std::size_t>(
      std::clamp<long long>(row, 0, static_cast<long long>(ShownLines()) - 1));
  return PositionAtX(line, point.x() - kMargin + horizontalScrollBar()->value());
}

// Expects a position at the start of a character. Without keepAnchor the selection collapses to
// the caret; without keepGoal the column remembered for vertical moves is forgotten.
void LargeMemo::MoveCaret(std::size_t position, bool keepAnchor, bool keepGoal) {
  cursor_ = position;
  if (!keepAnchor) anchor_ = position;
  if (!keepGoal) goalX_ = -1;
  typingStep_ = false;
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

// The keys the memo takes, acted on when `apply`; the others go on to the
// window (Tab moves the focus on).
bool LargeMemo::HandleKey(QKeyEvent* event, bool apply) {
  // Returns true whether or not the action runs, so a call with `apply` false merely asks if the
  // key belongs to the memo and changes nothing.
  const auto act = [apply](auto&& action) {
    if (apply) action();
    return true;
  };
  if (event == QKeySequence::SelectAll) return act([this] { SelectAll(); });
  if (event == QKeySequence::Copy) return act([this] { Copy(); });
  if (event == QKeySequence::Cut) return act([this] { Cut(); });
  if (event == QKeySequence::Paste) return act([this] { Paste(); });
  if (event == QKeySequence::Undo) return act([this] { Undo(); });
  if (event == QKeySequence::Redo) return act([this] { Redo(); });

  enum class To {
    NextChar, PreviousChar, NextWord, PreviousWord, LineStart, LineEnd, Start, End,
    NextLine, PreviousLine, NextPage, PreviousPage,
  };
  struct Move {
    QKeySequence::StandardKey move, select;
    To to;
  };
  // Each row pairs a plain move with its selecting form. Line and block share a target because a
  // line is never wrapped.
  static constexpr Move kMoves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, To::NextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, To::PreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, To::NextWord},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, To::PreviousWord},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, To::LineStart},
      {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, To::LineStart},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, To::LineEnd},
      {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, To::LineEnd},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, To::Start},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, To::End},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, To::NextLine},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, To::PreviousLine},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, To::NextPage},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, To::PreviousPage},
  };
  for (const Move& move : kMoves) {
    // The selecting form decides whether the anchor stays when MoveCaret is called below.
    const bool select = event == move.select;
    if (!select && !(event == move.move)) continue;
    return act([&] {
      const std::size_t line = LineOf(cursor_);
      // Without Shift, Left and Right first end a selection at its side.
      const bool collapse = cursor_ != anchor_ && !select;
      // A page is one line less than the view, so a line stays in sight as a guide: 20 visible
      // lines move by 19.
      const int page = std::max(1, VisibleLines() - 1);
      // Up and Down keep the column they started from.
      const auto lineMove = [&](long long by) {
        // The goal is measured on the first vertical move and kept by the following ones, so
        // passing a short line does not lose the column. A move above the first line goes to the
        // start of the text, one below the last to its end.
        if (goalX_ < 0) goalX_ = XOf(cursor_);
        const long long target = static_cast<long long>(line) + by;
        if (target < 0) return std::size_t{0};
        if (target >= static_cast<long long>(ShownLines())) return text_.size();
        return PositionAtX(static_cast<std::size_t>(target), goalX_);
      };
      std::size_t target = cursor_;
      switch (move.to) {
        case To::NextChar:
          target = collapse ? std::max(cursor_, anchor_) : NextCharacter(cursor_);
          break;
        case To::PreviousChar:
          target = collapse ? std::min(cursor_, anchor_) : PreviousCharacter(cursor_);
          break;
        case To::NextWord: target = NextWord(cursor_); break;
        case To::PreviousWord: target = PreviousWord(cursor_); break;
        case To::LineStart: target = LineStart(line); break;
        case To::LineEnd: target = LineEnd(line); break;
        case To::Start: target = 0; break;
        case To::End: target = text_.size(); break;
        case To::NextLine: target = lineMove(1); break;
        case To::PreviousLine: target = lineMove(-1); break;
        case To::NextPage:
        case To::PreviousPage: {
          // The view turns a page with the caret.
          const int by = move.to == To::NextPage ? page : -page;
          verticalScrollBar()->setValue(verticalScrollBar()->value() + by);
          target = lineMove(by);
          break;
        }
      }
      const bool vertical = move.to == To::NextLine || move.to == To::PreviousLine ||
                            move.to == To::NextPage || move.to == To::PreviousPage;
      MoveCaret(target, select, vertical);
    });
  }

  // In this and the other deleting keys a selection takes precedence: it alone is deleted, and the
  // word or character beside it stays.
  if (event == QKeySequence::DeleteStartOfWord)
    return act([this] {
      if (cursor_ != anchor_) return DeleteSelection();
      UserReplace(PreviousWord(cursor_), cursor_, {}, false);
    });
  if (event == QKeySequence::DeleteEndOfWord)
    return act([this] {
      if (cursor_ != anchor_) return DeleteSelection();
      UserReplace(cursor_, NextWord(cursor_), {}, false);
    });
  // Shift and the keypad flag are dropped, so Shift+Backspace and the keypad's Enter act like the
  // plain keys.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (event == QKeySequence::Delete)
    return act([this] {
      if (cursor_ != anchor_) return DeleteSelection();
      if (cursor_ < text_.size()) UserReplace(cursor_, NextCharacter(cursor_), {}, false);
    });
  if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier)
    return act([this] {
      if (cursor_ != anchor_) return DeleteSelection();
      if (cursor_ > 0) UserReplace(PreviousCharacter(cursor_), cursor_, {}, false);
    });
  // A line break does not count as typing: it is an undo step of its own, and the text typed after
  // it starts another.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier)
    return act([this] {
      UserReplace(std::min(cursor_, anchor_), std::max(cursor_, anchor_), "\n", false);
    });
  // Unclaimed combinations are left to the window, even when the key carries text.
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // Printable text only: Tab moves the focus on, Escape goes to the window.
  const QString typed = event->text();
  if (typed.isEmpty()) return false;
  // Checked by whole code points, because a character beyond the basic plane is two UTF-16 units,
  // neither of which is printable by itself.
  for (const char32_t c : typed.toUcs4())
    if (!QChar::isPrint(c)) return false;
  return act([&] {
    UserReplace(std::min(cursor_, anchor_), std::max(cursor_, anchor_), ToStd(typed), true);
  });
}

// ==================================================================== the view

int LargeMemo::LineHeight() const {
  // Rounded up so that rows do not overlap, and at least 1 because other methods divide by it.
  return std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
}

int LargeMemo::VisibleLines() const {
  // Counts lines that fit whole: a viewport 200 high with lines of 16 gives 196 / 16 = 12. A line
  // cut at the bottom is left out, so the last line can be scrolled fully into view.
  return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

int LargeMemo::FirstVisibleLine() const { return verticalScrollBar()->value(); }

void LargeMemo::UpdateScrollBars() {
  const int visible = VisibleLines();
  const std::size_t lines = ShownLines();
  // The last value puts the final line at the bottom: 100 lines with 12 visible give 88. The
  // comparison comes first because an unsigned difference would wrap for a text shorter than the
  // view.
  const int last = static_cast<int>(
      std::min<std::size_t>(lines > static_cast<std::size_t>(visible) ? lines - visible : 0,
                            INT_MAX));
  verticalScrollBar()->setRange(0, last);
  verticalScrollBar()->setPageStep(visible);
  const int width = viewport()->width();
  // The margins and 2 pixels more make 10, the same amount EnsureCaretVisible takes off the width,
  // so the caret can be brought into view at the end of the widest line. A width of 500.3 gives
  // 511, and a viewport of 400 then scrolls up to 111.
  const int content = static_cast<int>(std::ceil(widest_)) + 2 * kMargin + 2;
  horizontalScrollBar()->setRange(0, std::max(0, content - width));
  horizontalScrollBar()->setPageStep(std::max(1, width));
}

// The width only grows here; deleting the widest line does not narrow the scroll range. New text
// or a new font starts it again from 0.
void LargeMemo::WidenTo(qreal width) {
  if (width <= widest_) return;
  widest_ = width;
  UpdateScrollBars();
}

// The longest line by its bytes, measured: the lines of a sample are
// alike, and a wider one shown later widens the view when it is painted.
void LargeMemo::MeasureLongestLine() {
  // Comparing byte lengths needs no shaping, so however many lines there are, one is measured.
  std::size_t longest = 0, bytes = 0;
  for (std::size_t k = 0; k < ShownLines(); ++k) {
    const std::size_t size = LineEnd(k) - LineStart(k);
    if (size > bytes) {
      bytes = size;
      longest = k;
    }
  }
  WidenTo(QFontMetricsF(font()).horizontalAdvance(ToQ(LineBytes(longest))));
  // Needed even after WidenTo, which returns early when the width is not larger, as with an empty
  // text, while the number of lines may have changed.
  UpdateScrollBars();
}

void LargeMemo::EnsureCaretVisible() {
  // The ranges must fit the text first: a bar holds its value within its range, so a line just
  // added at the end could not be reached.
  UpdateScrollBars();
  const int line = static_cast<int>(std::min<std::size_t>(LineOf(cursor_), INT_MAX));
  const int first = FirstVisibleLine();
  const int visible = VisibleLines();
  if (line < first)
    verticalScrollBar()->setValue(line);
  else if (line >= first + visible)
    verticalScrollBar()->setValue(line - visible + 1);
  const int x = static_cast<int>(std::round(XOf(cursor_)));
  const int left = horizontalScrollBar()->value();
  const int room = std::max(1, viewport()->width() - 2 * kMargin - 2);
  if (x < left)
    horizontalScrollBar()->setValue(x);
  else if (x > left + room)
    horizontalScrollBar()->setValue(x - room);
}

// Shows the caret at once, so it does not vanish while it is being moved. Each phase lasts half
// the flash time: 1000 ms gives 500 on and 500 off. A flash time of 0 or less leaves it shown
// without blinking.
void LargeMemo::RestartBlink() {
  caretShown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0)
    blink_.start(flash / 2, this);
  else
    blink_.stop();
}

void LargeMemo::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const int height = LineHeight();
  const std::size_t first = static_cast<std::size_t>(FirstVisibleLine());
  const qreal left = kMargin - horizontalScrollBar()->value();
  const std::size_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QRect area = event->rect();
  for (std::size_t line = first; line < ShownLines(); ++line) {
    const int top = kMargin + static_cast<int>(line - first) * height;
    if (top > area.bottom()) break;
    if (top + height < area.top()) continue;
    QTextLayout layout;
    LayOut(layout, line);
    if (layout.lineCount() == 0) continue;
    // A line wider than the estimate made from byte lengths extends the horizontal range when it
    // is first painted.
    WidenTo(layout.lineAt(0).naturalTextWidth());
    const std::size_t start = LineStart(line), end = LineEnd(line);
    const auto index = [&](std::size_t position) {
      return static_cast<int>(ToQ(std::string_view(text_).substr(start, position - start)).size());
    };
    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to this line and turned into layout indexes: for a line from 5 to 10
    // and a selection from 3 to 7, the part from 5 to 7 is marked.
    if (from < to && from <= end && to > start) {
      QTextLayout::FormatRange range;
      range.start = index(std::max(from, start));
      range.length = index(std::min(to, end)) - range.start;
      range.format.setBackground(palette().brush(group, QPalette::Highlight));
      range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
      selections.push_back(range);
    }
    const QPointF at(left, top);
    layout.draw(&painter, at, selections);
    // The end counts as part of the line, and the next line starts one byte later, so the caret is
    // drawn on one line only.
    if (hasFocus() && caretShown_ && cursor_ >= start && cursor_ <= end)
      layout.drawCursor(&painter, at, index(cursor_), 1);
  }
}

void LargeMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// The vertical offset is in lines, not pixels, so it cannot serve to shift the picture; the
// viewport is repainted instead.
void LargeMemo::scrollContentsBy(int, int) { viewport()->update(); }

void LargeMemo::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The old font may have been wider, and WidenTo would keep its width.
    widest_ = 0;
    MeasureLongestLine();
    viewport()->update();
  }
}

// ==================================================================== events

bool LargeMemo::event(QEvent* event) {
  // The memo's own keys are not taken away by shortcuts of the window.
  if (event->type() == QEvent::ShortcutOverride &&
      HandleKey(static_cast<QKeyEvent*>(event), false)) {
    // Accepting this event makes Qt deliver the key as an ordinary press, which keyPressEvent then
    // acts on.
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void LargeMemo::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(event, true))
    event->accept();
  else
    event->ignore();
}

void LargeMemo::mousePressEvent(QMouseEvent* event) {
  const std::size_t position = PositionAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    MoveCaret(position, event->modifiers().testFlag(Qt::ShiftModifier));
    selecting_ = true;
  } else if (event->button() == Qt::MiddleButton &&
             QGuiApplication::clipboard()->supportsSelection()) {
    // Drops the selection and moves the caret to the click, so that the text is inserted there and
    // replaces nothing.
    MoveCaret(position, false);
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
    if (!text.isEmpty()) InsertText(ToStd(text));
  }
}

void LargeMemo::mouseMoveEvent(QMouseEvent* event) {
  // A drag counts only if it began with a press here; after a double click the selection stays as
  // it was made.
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  MoveCaret(PositionAt(point), true);
  // Outside the viewport a timer goes on scrolling, since a mouse held still sends no moves. It is
  // not restarted while it runs, or steady movement would keep putting off its tick.
  if (viewport()->rect().contains(point))
    autoScroll_.stop();
  else if (!autoScroll_.isActive())
    autoScroll_.start(50, this);
}

void LargeMemo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  autoScroll_.stop();
  // A finished selection is offered as the platform's mouse selection, which the middle button
  // inserts.
  if (cursor_ != anchor_ && QGuiApplication::clipboard()->supportsSelection())
    QGuiApplication::clipboard()->setText(ToQ(SelectedText()), QClipboard::Selection);
}

// The word under the mouse, or the character when it is no word.
void LargeMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::size_t position = PositionAt(event->position().toPoint());
  const std::size_t line = LineOf(position);
  const auto wordAt = [this](std::size_t p) {
    return IsWordCharacter(vx::DecodeUtf8(text_, p));
  };
  // On a word both ends spread out within the line. A blank or a sign is selected alone, and past
  // the end of the line nothing is.
  std::size_t from = position, to = position;
  if (position < LineEnd(line) && wordAt(position)) {
    while (from > LineStart(line) && wordAt(PreviousCharacter(from))) from = PreviousCharacter(from);
    while (to < LineEnd(line) && wordAt(to)) to = NextCharacter(to);
  } else if (position < LineEnd(line)) {
    to = NextCharacter(position);
  }
  // The first move sets the anchor at the start, the second takes the caret to the end and leaves
  // the anchor behind.
  MoveCaret(from, false);
  MoveCaret(to, true);
  selecting_ = false;
}

void LargeMemo::contextMenuEvent(QContextMenuEvent* event) {
  const bool selection = cursor_ != anchor_;
  QMenu menu(this);
  // The menu owns these actions, and they go with it when it closes. What is enabled is decided
  // once, before it opens.
  const auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled,
                       void (LargeMemo::*command)()) {
    QAction* action = menu.addAction(QString::fromUtf8(text), this, command);
    action->setShortcut(key);
    action->setEnabled(enabled);
  };
  add("Отменить", QKeySequence::Undo, CanUndo(), &LargeMemo::Undo);
  add("Повторить", QKeySequence::Redo, CanRedo(), &LargeMemo::Redo);
  menu.addSeparator();
  add("Вырезать", QKeySequence::Cut, selection, &LargeMemo::Cut);
  // Copy is const, so its member pointer does not fit the helper's parameter, and it is added
  // through a lambda.
  QAction* copy = menu.addAction(QString::fromUtf8("Копировать"), this, [this] { Copy(); });
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(selection);
  add("Вставить", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
      &LargeMemo::Paste);
  add("Удалить", QKeySequence::Delete, selection, &LargeMemo::DeleteSelection);
  menu.addSeparator();
  add("Выделить всё", QKeySequence::SelectAll, !text_.empty(), &LargeMemo::SelectAll);
  menu.exec(event->globalPos());
}

void LargeMemo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void LargeMemo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caretShown_ = false;
  // A drag ends with the focus, because the release of the button may then go to another window.
  selecting_ = false;
  autoScroll_.stop();
  viewport()->update();
}

// Text enters once the input method commits it, and counts as typing, so it joins a running undo
// step.
void LargeMemo::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty())
    UserReplace(std::min(cursor_, anchor_), std::max(cursor_, anchor_),
                ToStd(event->commitString()), true);
  event->accept();
}

QVariant LargeMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
  const std::size_t line = LineOf(cursor_);
  // The input method is told of the caret's line alone, so its positions are UTF-16 indexes from
  // the start of that line.
  const auto index = [&](std::size_t position) {
    return static_cast<int>(
        ToQ(std::string_view(text_).substr(LineStart(line), position - LineStart(line))).size());
  };
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImFont:
      return font();
    case Qt::ImCursorRectangle: {
      const int top = kMargin + (static_cast<int>(line) - FirstVisibleLine()) * LineHeight();
      const int x = kMargin - horizontalScrollBar()->value() +
                    static_cast<int>(std::round(XOf(cursor_)));
      // The rectangle is worked out within the viewport, while the answer is expected in the
      // widget's own coordinates, which include the frame.
      return QRect(viewport()->mapTo(this, QPoint(x, top)), QSize(1, LineHeight()));
    }
    case Qt::ImCursorPosition:
      return index(cursor_);
    case Qt::ImAnchorPosition:
      // An anchor on another line has no index here; the caret's is given instead, which reads as
      // no selection.
      return anchor_ >= LineStart(line) && anchor_ <= LineEnd(line) ? index(anchor_)
                                                                    : index(cursor_);
    case Qt::ImSurroundingText:
      return ToQ(LineBytes(line));
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void LargeMemo::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update();
  } else if (event->timerId() == autoScroll_.timerId()) {
    // A timer event carries no mouse position, so the pointer is asked for it. Each tick scrolls
    // one line, with the bar stopping at its ends, and then extends the selection to the line now
    // under or nearest the pointer.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0) bar->setValue(bar->value() - 1);
    if (point.y() >= viewport()->height()) bar->setValue(bar->value() + 1);
    MoveCaret(PositionAt(point), true);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

}  // namespace forms
