/*
 * Makes the text view readable to screen readers and tells them what an append or a clear changed.
 * A factory, installed once, builds an adapter when Qt asks for a view's interface; the adapter
 * keeps no text or selection of its own and passes requests on to the view. Offsets count UTF-16
 * units from the start of the held text, so they shift when old lines are dropped. For
 * announcements the order matters: the view collects the text to be dropped before its store
 * changes and calls announce_change() afterwards.
 */
#include "ui/text_view/text_view_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "ui/text_view/text_view.h"

namespace brenvix {
namespace {

class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  // The cast to the second base class adjusts the pointer; returning plain this as void* would
  // hand Qt the wrong address.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Both flags follow the view's read-only state, which changes with the first append, while the
  // role stays EditableText.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = view()->isReadOnly();
    state.editable = !view()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !view()->has_selection()) return;
    const int a = view()->offset_of(view()->selection_anchor());
    const int c = view()->offset_of(view()->caret());
    *start = std::min(a, c);
    *end = std::max(a, c);
  }
  int selectionCount() const override { return view()->has_selection() ? 1 : 0; }
  // The view holds a single selection, so adding one replaces it.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) view()->set_selection(view()->caret(), view()->caret());
  }
  // The start becomes the anchor and the end the caret, the end that shift+arrows move.
  void setSelection(int index, int start, int end) override {
    if (index == 0) view()->set_selection(view()->pos_at_offset(start), view()->pos_at_offset(end));
  }

  int cursorPosition() const override { return view()->offset_of(view()->caret()); }
  void setCursorPosition(int position) override {
    const TextPos pos = view()->pos_at_offset(position);
    view()->set_selection(pos, pos);
    view()->scroll_to(pos);
  }

  QString text(int start, int end) const override { return view()->text_range(start, end); }
  int characterCount() const override { return view()->character_count(); }

  // Boundaries are looked for in the line that holds the offset, so that a reader moving
  // through a large text never makes the view build the whole of it.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    if (type == QAccessible::NoBoundary) {
      *start = 0;
      *end = count;
      return text(0, count);
    }
    const auto [line_start, line_end] = view()->line_offsets(offset);
    // A line here is a received line, not a wrapped row. In "ab\ncd", offset 1 gives 0 to 3 with
    // the line feed; offset 4 gives 3 to 5, where std::min stops at the end because the last line
    // has no line feed.
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
      *start = line_start;
      *end = std::min(count, line_end + 1);  // with its line feed
      return text(*start, *end);
    }
    const QString line = text(line_start, line_end);
    const auto at = static_cast<qsizetype>(offset - line_start);
    const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                          : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(kind, line);
    finder.setPosition(at);
    // toPreviousBoundary() moves the finder, so the position is set again before looking forward.
    // For words in "ab cd", offset 1 gives 0 to 2, while offset 2, itself a boundary, gives the
    // space, 2 to 3. The finder returns -1 when it has no boundary, which std::max turns into the
    // line start.
    const qsizetype before = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
    finder.setPosition(at);
    const qsizetype after = at < line.size() ? finder.toNextBoundary() : at;
    *start = line_start + static_cast<int>(std::max<qsizetype>(before, 0));
    *end = line_start + static_cast<int>(std::max<qsizetype>(after, 0));
    if (at == line.size() && offset < count) ++*end;  // the line feed is a character of its own
    return text(*start, *end);
  }
  // Takes the unit at the offset, then the unit that holds the character just before it; this also
  // crosses into the previous line, whose line feed is that character.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    int at_start = 0;
    int at_end = 0;
    textAtOffset(offset, type, &at_start, &at_end);
    if (at_start <= 0) {
      *start = *end = 0;
      return {};
    }
    return textAtOffset(at_start - 1, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    int at_start = 0;
    int at_end = 0;
    textAtOffset(offset, type, &at_start, &at_end);
    if (at_end >= characterCount()) {
      *start = *end = characterCount();
      return {};
    }
    return textAtOffset(at_end, type, start, end);
  }

  QRect characterRect(int offset) const override {
    const QRect rect = view()->character_rect(view()->pos_at_offset(offset));
    // An off-screen character stays an empty rectangle instead of being mapped to a real place on
    // the screen.
    if (rect.isNull()) return {};
    return {view()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    // pos_at_point() answers with the nearest place, so points outside the viewport must be turned
    // away first.
    if (!view()->viewport()->rect().contains(local)) return -1;
    return view()->offset_of(view()->pos_at_point(local));
  }
  void scrollToSubstring(int start, int /*end*/) override { view()->scroll_to(view()->pos_at_offset(start)); }
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  TextView* view() const { return static_cast<TextView*>(widget()); }
};

// Qt passes the meta-object's class name, so the literal must match the namespace and class
// exactly. That match is what makes the static_cast valid; a null result lets Qt look further.
QAccessibleInterface* text_view_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("brenvix::TextView") && object && object->isWidgetType()) {
    return new TextViewAccessible(static_cast<TextView*>(object));
  }
  return nullptr;
}

}  // namespace

void install_text_view_accessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&text_view_accessible);
    return true;
  }();
  (void)installed;
}

QString TextView::text_to_be_dropped(std::span<const std::string> lines, long long max_lines) const {
  std::uint64_t line_feeds = 0;
  for (const std::string& line : lines)
    line_feeds += static_cast<std::uint64_t>(std::count(line.begin(), line.end(), '\n'));
  // With that many new line feeds no old line survives. Testing max_lines < 1 first also keeps a
  // negative value from becoming a huge unsigned one.
  if (max_lines < 1 || line_feeds >= static_cast<std::uint64_t>(max_lines)) return toPlainText();
  const std::uint64_t lines_after = store_.line_count() + line_feeds;
  if (lines_after <= static_cast<std::uint64_t>(max_lines)) return {};
  // With 5 lines held, 1 new line feed and a limit of 3, 6 - 3 = 3 lines go, and the text up to
  // the start of the fourth is returned. The test above keeps this below the held line count, so
  // the serial names a held line.
  const std::uint64_t dropped = lines_after - static_cast<std::uint64_t>(max_lines);
  return text_range(0, offset_of({store_.first_serial() + dropped, 0}));
}

// The removal is sent first because the insertion's offset counts in the text that is left after
// it. The inserted text is read from the view, so the store must already hold the new lines.
void TextView::announce_change(const QString& removed, int old_count, bool replaced) {
  if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent event(this, 0, removed);
    QAccessible::updateAccessibility(&event);
  }
  const int from = replaced ? 0 : old_count - static_cast<int>(removed.size());
  const QString inserted = text_range(from, character_count());
  if (inserted.isEmpty()) return;
  QAccessibleTextInsertEvent event(this, from, inserted);
  QAccessible::updateAccessibility(&event);
}

}  // namespace brenvix
