#pragma once
// The text view of the "Serial Output" tab: received lines, wrapped at the width of the view, on
// a grid of fixed-width cells as in a terminal. It lays out and paints only the rows on screen,
// so appending, scrolling and painting cost the same whether it holds ten lines or a million,
// or one line of a megabyte. Control characters and break characters are drawn as small
// labelled boxes; the text itself keeps every received character, and copying gives them back.
//
// Users select with the mouse (click, drag, shift+click, double-click for a word, triple-click
// for a line) and the keyboard (shift with the arrows, Home, End, Page keys), copy with Ctrl+C or
// the context menu, and scroll with the wheel, the Page keys and Ctrl+Home/End. Screen readers
// read the text, the caret and the selection through the accessible text interface. The view
// is editable until the first append or clear, as a new text widget is, and read-only after.
// GUI thread only.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/text_view/line_store.h"
#include "ui/text_view/row_index.h"

class QMenu;

namespace brenvix {

// A place in the text: a line by its serial number and a byte offset into its received text,
// at the start of a character. Places in lines that have been dropped count as the start of the
// oldest kept line.
struct TextPos {
  std::uint64_t serial = 0;
  std::size_t offset = 0;
  // clang-tidy 14 takes the literal 0 inside a defaulted <=> for a null pointer.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  auto operator<=>(const TextPos&) const = default;
};

class TextView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // `height_lines` and `width_chars` give the requested size, as a terminal is sized.
  TextView(int height_lines, int width_chars, QWidget* parent = nullptr);
  ~TextView() override;

  // Appends the shown text of `lines` (pieces ending in a line feed continue no line; pieces
  // without one are continued by the next), keeps the last `max_lines` lines (line feeds plus
  // one), becomes read-only and scrolls to the end. The selection stays where it is, unless
  // its lines are dropped. Costs what the kept pieces hold, however many precede them.
  void append_lines(std::span<const std::string> lines, long long max_lines);
  // The same with the batch's kept text already found (kept_text): `lines` are the batch's pieces
  // from kept.first_piece on, so the pieces before them need not exist.
  void append_lines(std::span<const std::string> lines, long long max_lines, const KeptText& kept);
  // Empties the view (Clear Data); read-only afterwards.
  void clear();

  bool isReadOnly() const { return read_only_; }
  void setReadOnly(bool read_only);

  // Lines held, counted as line feeds plus one.
  long long line_count() const { return static_cast<long long>(store_.line_count()); }
  // The received characters of line `index` (0 is the oldest held), without its line feed.
  QString line_text(long long index) const;
  // All held lines joined by line feeds: the received characters, marks not included.
  QString toPlainText() const;

  bool has_selection() const;
  QString selected_text() const;
  void select_all();
  // Puts the selection on the clipboard; nothing when nothing is selected.
  void copy() const;
  // The context menu: Copy and Select All. The caller owns it.
  QMenu* createStandardContextMenu();
  // Selects from `anchor` to `caret` (the caret end moves with shift+arrows).
  void set_selection(TextPos anchor, TextPos caret);
  TextPos selection_anchor() const { return clamped(anchor_); }
  TextPos caret() const { return clamped(caret_); }
  TextPos end_position() const;
  // Whether the last row of the text is on screen.
  bool shows_end() const;
  // The oldest line on screen, as an index like line_text's.
  long long first_visible_line() const;

  // The text as screen readers see it, in UTF-16 offsets (see ui/text_view/text_view_accessible.h).
  int character_count() const;
  QString text_range(int start, int end) const;
  int offset_of(TextPos pos) const;
  TextPos pos_at_offset(int offset) const;
  // Start and end offsets of the line that holds `offset`.
  std::pair<int, int> line_offsets(int offset) const;
  // Where the character at `pos` is drawn, in viewport coordinates; empty when off screen.
  QRect character_rect(TextPos pos) const;
  // The place nearest to `point` of the viewport.
  TextPos pos_at_point(QPointF point) const;
  // Scrolls so that `pos` is on screen.
  void scroll_to(TextPos pos);
  // The text at the front that append_lines(lines, max_lines) would drop: what screen readers
  // are told is removed.
  QString text_to_be_dropped(std::span<const std::string> lines, long long max_lines) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // The first row on screen: a row of a line.
  struct Top {
    std::uint64_t serial = 0;
    std::uint64_t row = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): as TextPos's
    auto operator<=>(const Top&) const = default;
  };
  // A row on screen: its line, its row in the line and the bytes it shows.
  struct ScreenRow {
    std::uint64_t serial = 0;
    std::uint64_t row = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    bool last_of_line = false;
  };
  enum class DragUnit { none, character, word, line };

  // Layout and scrolling (text_view_scroll.cpp).
  void update_metrics();
  void relayout();
  int rows_on_screen() const;
  std::uint64_t rows_of(std::uint64_t serial) const;
  const std::vector<ScreenRow>& screen_rows() const;
  Top end_top() const;
  // `rows` rows after `from` (before it when negative), within the text.
  Top moved_rows(Top from, long long rows) const;
  void scroll_to_end();
  void scroll_rows(long long rows);
  void sync_scroll_bar();

  // Positions and the selection (text_view.cpp); UTF-16 counts (text_view_offsets.cpp).
  TextPos clamped(TextPos pos) const;
  void selection_changed();
  // `value`, or INT_MAX when it does not fit an int.
  static int clamp_to_int(std::uint64_t value);

  // Painting (text_view_paint.cpp).
  void paint_row(QPainter& painter, const ScreenRow& row, int y, TextPos from, TextPos to) const;
  const QPixmap& mark_pixmap(char32_t c, bool selected) const;
  bool fits_cell(char32_t c) const;
  int column_of(const ScreenRow& row, std::size_t offset) const;

  // Input (text_view_input.cpp).
  std::pair<TextPos, TextPos> word_at(TextPos pos) const;
  std::pair<TextPos, TextPos> line_at(TextPos pos) const;
  bool move_caret(QKeyEvent* event);
  TextPos row_moved(TextPos pos, long long rows);
  void drag_to(QPointF point);
  bool edit(QKeyEvent* event);
  void replace_selection(const QString& text, int extend_before, int extend_after);
  void put_on_selection_clipboard() const;

  // Tells screen readers that `removed` left the front and what follows the old text's
  // remaining `old_count - removed` characters was added (text_view_accessible.cpp).
  void announce_change(const QString& removed, int old_count, bool replaced);

  LineStore store_;
  mutable RowIndex rows_;
  Top top_;
  TextPos anchor_;
  TextPos caret_;
  int goal_column_ = -1;  // column kept by Up and Down
  bool read_only_ = false;

  int height_lines_;
  int width_chars_;
  int margin_ = 4;
  double cell_width_ = 8;
  int line_height_ = 16;
  int ascent_ = 12;
  bool syncing_scroll_bar_ = false;
  mutable bool screen_rows_valid_ = false;
  mutable std::vector<ScreenRow> screen_rows_;
  mutable std::vector<std::size_t> bounds_;
  mutable QHash<quint64, QPixmap> mark_pixmaps_;
  mutable QHash<char32_t, bool> fits_cell_;

  DragUnit drag_unit_ = DragUnit::none;
  TextPos drag_origin_start_;
  TextPos drag_origin_end_;
  QPointF drag_point_;
  QBasicTimer autoscroll_;
  qint64 last_double_click_ms_ = 0;
  QPointF last_double_click_point_;
  double wheel_rows_ = 0;
};

}  // namespace brenvix
