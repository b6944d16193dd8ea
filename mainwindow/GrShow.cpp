#include "mainwindow/GrShow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/Evaluate.h"
#include "engine/Parser.h"
#include "engine/Text.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "mainwindow/GraphSettingsFile.h"
#include "platform/AException.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "platform/TextFile.h"
#include "settings/Properties.h"
#include "settings/SettingsValues.h"
#include "settings/UserDefinitions.h"

TForm8* Form8 = nullptr;

namespace {

constexpr const char* kFileFilter =
    "Файлы настроек вывода графика (*.ugf)|*.ugf|Текстовые файлы|*.txt";
constexpr const char* kFileExtension = "ugf";
// The fields a graph settings file holds.
using graphfile::kFileFields;
// The field size the window is built for when there are no settings.
constexpr int kDefaultFieldSize = 353;

// The window's layout, never smaller than the window's least size.
class WindowLayout : public QHBoxLayout {
 public:
  using QHBoxLayout::QHBoxLayout;
  QSize minimumSize() const override { return QHBoxLayout::minimumSize().expandedTo({578, 431}); }
};

// A typed number: a decimal comma allowed.
double ReadNumber(const forms::Edit* edit) {
  std::string text = edit->Text();
  CommaToPoint(text);
  return vx::ReadDecimal(text);
}

// A pixel coordinate in the canvas's range; nullopt for one that is not a
// number or infinite.
std::optional<int> Pixel(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return vx::SaturateToInt32(value);
}

// The grid lines g_k = offset + k * step (k = 0, 1, ...) that are not
// beyond `range`, walked a pixel at a time: visit(k, pixel, lines) sees the
// first line k on each pixel and the number of lines on that pixel. The
// pixel (pixelOf; nullopt ends the walk) moves one way as k grows, so a run
// of lines on one pixel is found by a search instead of being walked: the
// cost is bounded by the number of pixels, whatever the step and the range.
template <class PixelOf, class Visit>
void WalkGridLines(double offset, double step, double range, PixelOf pixelOf, Visit visit) {
  auto line = [&](double k) { return k == 0 ? offset : offset + k * step; };
  // The pixel of line k, nullopt past the end.
  auto at = [&](double k) -> std::optional<int> {
    const double g = line(k);
    if (!(g <= range)) return std::nullopt;
    return pixelOf(g);
  };
  double k = 0;
  std::optional<int> pixel = at(0);
  while (pixel) {
    // hi: the first line after k that stands on another pixel or is past
    // the end; lo: a line known to stand on k's pixel.
    auto moved = [&](double j) { return at(j) != pixel; };
    double lo = k, d = 1;
    while (!moved(k + d)) {
      lo = k + d;
      d *= 2;
    }
    double hi = k + d;
    for (;;) {
      const double mid = std::floor(lo + (hi - lo) / 2);
      if (!(mid > lo && mid < hi)) break;
      (moved(mid) ? hi : lo) = mid;
    }
    visit(k, *pixel, hi - k);
    k = hi;
    pixel = at(k);
  }
}

// The value a grid line is labelled with: start + k * step, where a result
// that is only the rounding left of a cancellation shows as the 0 it is.
double LabelValue(double start, double k, double step) {
  const double multiple = k * step;
  const double value = start + multiple;
  const double noise = 4 * std::numeric_limits<double>::epsilon() *
                       (std::fabs(start) + std::fabs(multiple));
  return std::fabs(value) <= noise ? 0.0 : value;
}

// The least room between two graduation labels: 2 pixels at the normal
// font (labels 14 pixels high), as much more at a larger font, where 2
// pixels would join "-1" and "0" into "-10".
int LabelGap(const forms::Label& label) { return (label.height() + 6) / 7; }

std::string LabelText(double value) {
  return vx::FloatToStrF(value, vx::FloatFormatKind::General, 3, 0);
}

// The graph settings file's fields, written and read.
using graphfile::ReadFields;
using graphfile::StoredField;

}  // namespace

// ==================================================================== construction

TForm8::TForm8(QWidget* Owner)
    : forms::Form(Owner) {
  SetCaption("График функции");
  BuildControls();

  forms::OnClick(Button1, this, &TForm8::Button1Click);
  forms::OnClick(Button2, this, &TForm8::Button2Click);
  forms::OnClick(Button3, this, &TForm8::Button3Click);
  forms::OnClick(Button4, this, &TForm8::Button4Click);
  forms::OnClick(Button5, this, &TForm8::Button5Click);
  forms::OnClick(CheckBox1, this, &TForm8::CheckBox1Click);
  forms::OnClick(CheckBox2, this, &TForm8::CheckBox2Click);

  OpenDialog1.Filter = kFileFilter;
  OpenDialog1.DefaultExt = kFileExtension;
  SaveDialog1.Filter = kFileFilter;
  SaveDialog1.DefaultExt = kFileExtension;

  // The options window sizes the window from now on; it is built at the
  // field size in force.
  int width = kDefaultFieldSize, height = kDefaultFieldSize;
  GraphWindowLink link{this, Panel1, Panel2, [this](QObject* sender) { Button1Click(sender); }};
  if (Form2) {
    width = Form2->GraphWidth;
    height = Form2->GraphHeight;
    Form2->GraphWindow = link;
  }
  link.SizeForWidth(width);
  link.SizeForHeight(height);
}

TForm8::~TForm8() {
  FormDestroy(this);
  if (Form2 && Form2->GraphWindow.Window == this) Form2->GraphWindow = {};
}

void TForm8::BuildControls() {
  auto* window = new WindowLayout(this);
  window->setContentsMargins(4, 4, 4, 4);

  Panel1 = new forms::Panel(nullptr);
  Panel1->SetColor(forms::ColorWhite);
  window->addWidget(Panel1, 0, Qt::AlignLeft | Qt::AlignTop);
  Field = new forms::Image(PictureWidth, PictureHeight, Panel1);
  Field->move(FieldOffset, FieldOffset);
  Panel1->installEventFilter(this);

  auto* column = new QVBoxLayout;
  window->addLayout(column);
  Edit1 = new forms::Edit("");
  forms::AddCaptioned(column, "Функция", Edit1);

  QGridLayout* x = forms::GroupGrid("Ось x :", column);
  Edit2 = forms::NumberEdit("-10", 7, nullptr);
  Edit3 = forms::NumberEdit("10", 7, nullptr);
  Edit6 = forms::NumberEdit("1", 7, nullptr);
  x->addWidget(new forms::Label("От"), 0, 0);
  x->addWidget(Edit2, 0, 1);
  x->addWidget(new forms::Label("До"), 0, 2);
  x->addWidget(Edit3, 0, 3);
  x->addWidget(new forms::Label("Шаг сетки"), 1, 0, 1, 3);
  x->addWidget(Edit6, 1, 3);

  QGridLayout* y = forms::GroupGrid("Ось y :", column);
  Edit4 = forms::NumberEdit("-10", 7, nullptr);
  Edit5 = forms::NumberEdit("10", 7, nullptr);
  Edit7 = forms::NumberEdit("1", 7, nullptr);
  CheckBox1 = new forms::CheckBox("В зависимости от функции");
  y->addWidget(new forms::Label("От"), 0, 0);
  y->addWidget(Edit4, 0, 1);
  y->addWidget(new forms::Label("До"), 0, 2);
  y->addWidget(Edit5, 0, 3);
  y->addWidget(CheckBox1, 1, 0, 1, 4);
  y->addWidget(new forms::Label("Шаг сетки"), 2, 0, 1, 3);
  y->addWidget(Edit7, 2, 3);

  CheckBox2 = new forms::CheckBox("Строить поверх предыдущего", column);
  Button1 = new forms::Button("Построить график", column);
  Button1->setDefault(true);
  QHBoxLayout* row = forms::NewRow(column);
  Button3 = new forms::Button("Трансляция", row);
  Button2 = new forms::Button("Параметры", row);
  row = forms::NewRow(column);
  Button4 = new forms::Button("Загрузить", row);
  Button5 = new forms::Button("Сохранить", row);
  column->addStretch();

  Panel2 = new forms::Panel(this);
  Panel2->hide();
}

void TForm8::FitField() {
  // The field and no more: what lies beyond it may be an earlier drawing on
  // a larger field.
  Field->resize(std::clamp(Panel1->width() - 2 * FieldOffset + 1, 0, PictureWidth),
                std::clamp(Panel1->height() - 2 * FieldOffset + 1, 0, PictureHeight));
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) FitField();
  return forms::Form::eventFilter(watched, event);
}

void TForm8::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  // The first showing lays the window out; only later changes count.
  const bool changed = lastSize_.isValid() && size() != lastSize_;
  lastSize_ = size();
  if (changed) FormResize(this);
}

void TForm8::FormResize(QObject*) {
  // The top-left corner of the screen's work area, which is the screen's
  // own unless a panel of the desktop stands there.
  const QScreen* shown = screen();
  move(shown ? shown->availableGeometry().topLeft() : QPoint(0, 0));
}

void TForm8::FormDestroy(QObject*) { GraphFormula.reset(); }

// ==================================================================== commands

void TForm8::Button2Click(QObject*) {
  if (Form2) Form2->Open(Form2->PageControl1, 3);
}

void TForm8::Button3Click(QObject*) {
  forms::RunCommand({"Ошибка при трансляции", forms::ReadLineCaption}, [this] {
    std::string text = Edit1->Text();
    if (text.empty()) return;
    if (Form2->CheckForbidden && text.front() != '[' && !Form2->ForbiddenChars.empty())
      CheckForbiddenChars(text, Form2->ForbiddenChars);
    GraphFormula.reset();
    auto formula = std::make_unique<Formula>();
    ParseFormula(*formula, text);
    Variable = FirstFreeVariable(formula->root);
    GraphFormula = std::move(formula);
  });
}

void TForm8::Button1Click(QObject*) {
  if (Form2->GraphRedrawLock) return;
  const bool read = forms::RunCommand({"Ошибка при трансляции", forms::ReadLineCaption}, [this] {
    if (!ExternalData && !GraphFormula) throw AException("Транслируйте формулу");
    XMin = ReadNumber(Edit2);
    XMax = ReadNumber(Edit3);
    if (!(XMax > XMin)) throw AException("Недопустимый интервал по X");
    XGridStep = ReadNumber(Edit6);
    if (!(XGridStep > 0)) throw AException("Недопустимый шаг сетки по X");
    YMin = ReadNumber(Edit4);
    YMax = ReadNumber(Edit5);
    if (!(YMax > YMin)) throw AException("Недопустимый интервал по Y");
    YGridStep = ReadNumber(Edit7);
    if (!(YGridStep > 0)) throw AException("Недопустимый шаг сетки по Y");
    AutoYRange = CheckBox1->Checked();
    ColumnStep = (XMax - XMin) / Form2->GraphWidth;
    Samples.clear();
    AxisLabels.clear();
  });
  if (!read) {
    ExternalData = false;
    return;
  }
  TakeSamples();
  // The drawing reads entries 0 to GraphWidth.
  while (Samples.size() <= static_cast<std::size_t>(Form2->GraphWidth)) Samples.push_back(0.0);
  if (!CheckBox2->Checked()) Field->Canvas.Clear(forms::ColorWhite);
  ComputeScale();
  DrawGridAndAxes();
  if (Form2->DrawWithLines) {
    DrawGraphLines();
  } else {
    DrawGraphPoints();
  }
}

void TForm8::CheckBox1Click(QObject*) {
  const bool manual = !CheckBox1->Checked();
  for (forms::Edit* edit : {Edit4, Edit5}) {
    edit->setEnabled(manual);
    edit->SetColor(manual ? forms::ColorWindow : forms::ColorButtonFace);
  }
}

void TForm8::CheckBox2Click(QObject*) { SetLocked(CheckBox2->Checked()); }

void TForm8::SetLocked(bool locked) {
  std::vector<forms::Edit*> edits = {Edit2, Edit3, Edit6, Edit4, Edit5, Edit7};
  std::vector<forms::CheckBox*> boxes = {CheckBox1};
  if (Form2) {
    edits.insert(edits.end(), {Form2->Edit5, Form2->Edit6, Form2->Edit8});
    boxes.push_back(Form2->CheckBox7);
  }
  for (forms::Edit* edit : edits) {
    edit->setEnabled(!locked);
    edit->SetColor(locked ? forms::ColorButtonFace : forms::ColorWindow);
  }
  for (forms::CheckBox* box : boxes) box->setEnabled(!locked);
  if (!locked) CheckBox1Click(this);
}

// ==================================================================== sampling and scale

namespace {

// x of pixel column i.
double ColumnX(const TForm8& f, int i) { return i == 0 ? f.XMin : f.XMin + i * f.ColumnStep; }

}  // namespace

void TForm8::ResetSamples() {
  Samples.assign(static_cast<std::size_t>(Form2->GraphWidth) + 1, 0.0);
}

void TForm8::TakeSamples() {
  const int columns = Form2->GraphWidth + 1;
  const bool sampled = forms::RunCommand(
      {"Ошибка при вычислении", "", "Произошла одна из нестандартных ошибок"}, [this, columns] {
        Samples.clear();
        Samples.reserve(static_cast<std::size_t>(columns));
        if (!ExternalData) {
          const Formula& formula = *GraphFormula;
          const double limit = Form2->MaxY;
          for (int i = 0; i < columns; ++i)
            Samples.push_back(Calc(formula, Variable, ColumnX(*this, i), limit));
          return;
        }
        const int count =
            IntervalWidths && IntervalValues ? vx::SaturateToInt32(IntervalCount) : 0;
        if (count < 1) {
          ResetSamples();
          return;
        }
        // One interval edge at most is passed per column.
        const bool gaps = HistogramGaps && Form2->HistogramBars;
        int interval = 0;
        double edge = XMin + IntervalWidths[0];
        for (int i = 0; i < columns; ++i) {
          if (!(ColumnX(*this, i) > edge) || interval >= count - 1) {
            Samples.push_back(IntervalValues[interval]);
          } else {
            ++interval;
            edge += IntervalWidths[interval];
            Samples.push_back(gaps ? 0.0 : IntervalValues[interval]);
          }
        }
      });
  if (!sampled) {
    ExternalData = false;
    ResetSamples();
  }
}

void TForm8::ComputeScale() {
  const double width = Form2->GraphWidth, height = Form2->GraphHeight;
  XRange = XMax - XMin;
  if (AutoYRange) {
    // Samples that are not numbers have no place on the scale.
    YLow = std::numeric_limits<double>::infinity();
    YHigh = -YLow;
    for (double s : Samples) {
      if (std::isnan(s)) continue;
      YLow = std::min(YLow, s);
      YHigh = std::max(YHigh, s);
    }
    if (YLow > YHigh) YLow = YHigh = 0;
    if (YLow == YHigh) {
      // One value: it stands in the middle of a range of 2, or of twice
      // its size where 1 is lost in its rounding.
      const double value = YLow;
      YLow = value - 1;
      YHigh = value + 1;
      if (YLow == YHigh) {
        YLow = value - std::fabs(value);
        YHigh = value + std::fabs(value);
      }
    }
  } else {
    YLow = YMin;
    YHigh = YMax;
  }
  YRange = YHigh - YLow;
  XScale = width / XRange;
  YScale = height / YRange;
  if (Form2->GridOnIntegers) {
    XLabelStart = std::ceil(XMin);
    YLabelStart = std::ceil(YLow);
    XGridOffset = XLabelStart - XMin;
    YGridOffset = YLabelStart - YLow;
  } else {
    XLabelStart = XMin;
    YLabelStart = YLow;
    XGridOffset = 0;
    YGridOffset = 0;
  }
}

// ==================================================================== drawing

forms::Label* TForm8::AddAxisLabel(int x, int y, const std::string& text) {
  auto label = std::make_unique<forms::Label>(text, Panel1, x, y);
  // Inside the panel's frame. A larger font: the row of labels under the
  // field rises to stay whole.
  const QRect inside = Panel1->contentsRect();
  if (label->geometry().bottom() > inside.bottom())
    label->move(label->x(), std::max(inside.top(), inside.bottom() + 1 - label->height()));
  const QRect place = label->geometry();
  if (!inside.contains(place)) return nullptr;
  for (const auto& other : AxisLabels)
    if (other->geometry().intersects(place)) return nullptr;
  AxisLabels.push_back(std::move(label));
  return AxisLabels.back().get();
}

namespace {

// A label standing over the edge of the field: on the panel's white, so
// that the grid does not run through its text.
void OnPanelColor(forms::Label* label, std::int32_t color) {
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, forms::ToQColor(color));
  label->setPalette(palette);
}

}  // namespace

void TForm8::DrawGridAndAxes() {
  const int W = Form2->GraphWidth, H = Form2->GraphHeight;
  forms::Canvas& canvas = Field->Canvas;
  const forms::CanvasPen dotted{Form2->GridColor, 1, forms::PenStyle::Dot};
  const forms::CanvasPen solid{Form2->GridColor, 1, forms::PenStyle::Solid};
  const bool grid = Form2->ShowGrid, graduation = Form2->ShowAxisGraduation;

  // Vertical lines. The label counter `skip` leaves out the labels that
  // would run into the one before; grid lines and ticks stand at every step.
  {
    const std::int64_t pitch = vx::SaturateToInt32(XGridStep * XScale);
    std::int64_t skip = 0;
    auto label = [&](int px, double k) {
      if (skip <= 0 && px < W - 2) {
        if (const forms::Label* l = AddAxisLabel(px + FieldOffset, H + FieldOffset + 2,
                                                 LabelText(LabelValue(XLabelStart, k, XGridStep)))) {
          skip = l->width() - pitch + LabelGap(*l);
          return;
        }
      }
      skip -= pitch;
    };
    WalkGridLines(
        XGridOffset, XGridStep, XRange, [this](double g) { return Pixel(g * XScale); },
        [&](double k, int px, double lines) {
          if (grid) {
            canvas.Pen = dotted;
            canvas.MoveTo(px, 0);
            canvas.LineTo(px, H);
          }
          if (!graduation) return;
          canvas.Pen = solid;
          canvas.MoveTo(px, H);
          canvas.LineTo(px, H - 4);
          // Lines closer than a pixel (pitch 0) leave the counter as it is;
          // farther ones share a pixel only by rounding, a few at most.
          label(px, k);
          for (double j = 1; pitch > 0 && j < std::min(lines, W + 2.0); ++j) label(px, k + j);
        });
  }

  // Horizontal lines, the same way along Y.
  {
    const std::int64_t pitch = vx::SaturateToInt32(YGridStep * YScale);
    std::int64_t skip = 0;
    auto label = [&](int py, double k) {
      if (skip <= 0 && py < H - 2) {
        if (forms::Label* l = AddAxisLabel(2, py + FieldOffset,
                                           LabelText(LabelValue(YLabelStart, k, YGridStep)))) {
          OnPanelColor(l, Panel1->Color());
          skip = l->height() - pitch + LabelGap(*l);
          return;
        }
      }
      skip -= pitch;
    };
    WalkGridLines(
        YGridOffset, YGridStep, YRange, [this, H](double g) { return Pixel(H - g * YScale); },
        [&](double k, int py, double lines) {
          if (grid) {
            canvas.Pen = dotted;
            canvas.MoveTo(0, py);
            canvas.LineTo(W, py);
          }
          if (!graduation) return;
          canvas.Pen = solid;
          canvas.MoveTo(W, py);
          canvas.LineTo(W - 4, py);
          label(py, k);
          for (double j = 1; pitch > 0 && j < std::min(lines, H + 2.0); ++j) label(py, k + j);
        });
  }

  canvas.Pen = solid;
  // The X axis.
  if (YLow <= 0 && YHigh >= 0) {
    if (const std::optional<int> py0 = Pixel(H - std::fabs(YLow * YScale))) {
      canvas.MoveTo(0, *py0);
      canvas.LineTo(W, *py0);
    }
  }
  // The frame.
  canvas.MoveTo(0, 0);
  canvas.LineTo(0, H);
  canvas.LineTo(W, H);
  canvas.LineTo(W, 0);
  canvas.LineTo(0, 0);
}

std::optional<int> TForm8::SampleRow(int column) const {
  return Pixel(Form2->GraphHeight - (Samples[static_cast<std::size_t>(column)] - YLow) * YScale);
}

void TForm8::DrawYAxisIfCrossed(int column) {
  // Between the column before and this one x passes 0.
  if (!(ColumnX(*this, column - 1) <= 0 && ColumnX(*this, column) >= 0)) return;
  forms::Canvas& canvas = Field->Canvas;
  const forms::CanvasPen curve = canvas.Pen;
  const QPoint at = canvas.PenPos();
  canvas.Pen = {Form2->GridColor, 1, forms::PenStyle::Solid};
  canvas.MoveTo(column - 1, 0);
  canvas.LineTo(column - 1, Form2->GraphHeight);
  canvas.MoveTo(at.x(), at.y());
  canvas.Pen = curve;
}

void TForm8::DrawGraphLines() {
  const int W = Form2->GraphWidth, H = Form2->GraphHeight;
  forms::Canvas& canvas = Field->Canvas;
  canvas.Pen = {Form2->LineColor, std::max(Form2->LineWidth, 1), forms::PenStyle::Solid};
  // A sample that is not a number breaks the curve: no line runs to it or
  // from it.
  const std::optional<int> y0 = SampleRow(0);
  bool broken = !y0;
  if (y0) canvas.MoveTo(0, *y0);
  for (int i = 1; i <= W; ++i) {
    const std::optional<int> yi = SampleRow(i);
    if (!yi) {
      broken = true;
    } else if (*yi < 0 || *yi > H) {
      // Off the field: the curve goes on from the edge it left by.
      canvas.MoveTo(i, *yi < 0 ? 0 : H);
      broken = false;
    } else if (broken) {
      canvas.MoveTo(i, *yi);
      broken = false;
    } else {
      canvas.LineTo(i, *yi);
    }
    DrawYAxisIfCrossed(i);
  }
}

void TForm8::DrawGraphPoints() {
  const int W = Form2->GraphWidth, H = Form2->GraphHeight;
  forms::Canvas& canvas = Field->Canvas;
  canvas.Pen = {Form2->LineColor, std::max(Form2->LineWidth, 1), forms::PenStyle::Solid};
  for (int i = 0; i <= W; ++i) {
    if (const std::optional<int> yi = SampleRow(i)) {
      canvas.MoveTo(i, *yi);
      if (*yi >= 0 && *yi <= H) canvas.LineTo(i, *yi + 1);
    }
    if (i > 0) DrawYAxisIfCrossed(i);
  }
}

// ==================================================================== the graph settings file

std::string TForm8::GraphSettingsText() const {
  const std::string fields[kFileFields] = {
      Edit1->Text(), Edit2->Text(), Edit2->Text(),
      Edit3->Text(), Edit6->Text(), Edit4->Text(),
      CheckBox1->Checked() ? "1" : "0", Edit7->Text(), CheckBox2->Checked() ? "1" : "0"};
  std::string text;
  for (const std::string& field : fields) {
    // Refused rather than written with '?' in place of the character.
    userdefs::CheckStorable("Поле «" + field + "»", field);
    text += StoredField(field);
    text += ' ';
  }
  return text;
}

void TForm8::SetFromGraphSettings(const std::string& text) {
  const std::vector<std::string> fields = ReadFields(text);
  auto checked = [](const std::string& field) { return !field.empty() && field.front() != '0'; };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& field = fields[i];
    switch (i) {
      case 0: Edit1->SetText(field); break;
      case 1:
      case 2: Edit2->SetText(field); break;
      case 3: Edit3->SetText(field); break;
      case 4: Edit6->SetText(field); break;
      case 5: Edit4->SetText(field); break;
      case 6: CheckBox1->SetChecked(checked(field)); break;
      case 7: Edit7->SetText(field); break;
      case 8: CheckBox2->SetChecked(checked(field)); break;
      default: break;
    }
  }
}

void TForm8::Button5Click(QObject*) {
  forms::RunCommand({"Ошибка при сохранении файла", ""}, [this] {
    const std::string text = GraphSettingsText();
    SaveDialog1.InitialDir = Form2->GraphDir;
    SaveDialog1.FileName.clear();
    if (!SaveDialog1.Execute()) return;
    if (!vx::WriteTextFile(SaveDialog1.FileName, text))
      throw AException("Не удаётся открыть файл для записи");
  });
}

void TForm8::Button4Click(QObject*) {
  // Nothing is caught here: a failure reaches the application's report.
  OpenDialog1.InitialDir = Form2->GraphDir;
  OpenDialog1.FileName.clear();
  if (!OpenDialog1.Execute()) return;
  const std::string& path = OpenDialog1.FileName;
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(path, &damage);
  if (damage != vx::TextDamage::None)
    throw AException(vx::DamagedFileText("Файл настроек графика", path, damage));
  if (!text) throw AException("Не удаётся открыть файл для чтения");
  SetFromGraphSettings(*text);
  CheckBox1Click(this);
  CheckBox2Click(this);
}
