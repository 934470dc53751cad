/*
 * Draws a map graph widget from its TGraphModel: Picture() renders the background, frame, curve,
 * grid and scale labels into a pixmap of the widget's size, and paintEvent copies that pixmap to
 * the screen. The widget's own position and size are the geometry that counts: SyncGeometry copies
 * them into the model fields before each tick and each picture, and Fields() reads them fresh.
 * TimeTick leaves the sampling decision to the model and repaints only when the model reports a
 * sample. The destructor has the model save its history.
 */
#include "mainwindow/map_graph.h"

#include "ui/color_value.h"

#include <QPainter>
#include <QPixmap>

namespace {

QColor Colour(std::uint32_t value) {
    return ColorValueToQColor(static_cast<std::int32_t>(value));
}

// One 8-bit channel between two colours at line y of h.
int Channel(std::uint32_t from, std::uint32_t to, int shift, int y, int h) {
    const int a = static_cast<int>((from >> shift) & 0xFF);
    const int b = static_cast<int>((to >> shift) & 0xFF);
    // A linear step from a to b over h lines, wrapped into 0..255 even if negative; for example a
    // = 0, b = 255, y = 50, h = 100 gives 127 with integer division.
    return ((a + y * (b - a) / h) % 256 + 256) % 256;
}

} // namespace

TGraph::TGraph(QWidget* owner) : QWidget(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(10, 10, 150, 100);
    hide();
}

TGraph::TGraph(const TGraph& source, QWidget* owner)
    : QWidget(owner), Model_(TGraphModel::CopyOf(source.Model_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The position comes from the copied model fields and the size from the source widget.
    setGeometry(Model_.Fields.Left, Model_.Fields.Top, source.width(), source.height());
    hide();
}

TGraph::~TGraph() {
    Model_.Save();
}

TGraphFields TGraph::Fields() const {
    TGraphFields fields = Model_.Fields;
    fields.Left = x();
    fields.Top = y();
    fields.Width = width();
    fields.Height = height();
    fields.Shown = isVisible();
    return fields;
}

void TGraph::SetFields(const TGraphFields& fields) {
    // The old period is put back so the new one goes through SetPeriod below and not through a
    // plain field write.
    const std::int32_t period = Model_.Fields.Period;
    Model_.Fields = fields;
    Model_.Fields.Period = period;
    setGeometry(fields.Left, fields.Top, fields.Width, fields.Height);
    SetPeriod(fields.Period);
    update();
}

void TGraph::SetPeriod(std::int32_t seconds) {
    Model_.SetPeriod(seconds);
}

void TGraph::SyncGeometry() {
    Model_.Fields.Left = x();
    Model_.Fields.Top = y();
    Model_.Fields.Width = width();
    Model_.Fields.Height = height();
}

bool TGraph::TimeTick(TDateTime now, const TGraphSource& source) {
    SyncGeometry();
    // The model decides whether a sample is due; repaint() paints at once, not at the next event
    // loop pass.
    if (!Model_.TimeTick(now, source))
        return false;
    repaint();
    return true;
}

bool TGraph::IsPointed(QPoint point, std::int32_t currentPage) const {
    // Both far edges count, so x() + width(), one pixel past the last column, still hits.
    return MapIndex() == currentPage && point.x() >= x() && point.x() <= x() + width() && point.y() >= y() &&
           point.y() <= y() + height();
}

void TGraph::DrawTextA(QPainter& canvas, const QString& text, int x, int y, int alignment) const {
    const QFontMetrics metrics(canvas.font());
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    // Alignment 0 puts the text above y, 1 centres it on y, and any other value puts its top at y.
    const int top = alignment == 0 ? y - h : alignment == 1 ? y - h / 2 : y;
    const QRect box(x, top, w + 5 - x, h);
    // The box is filled in TBColor, the text is drawn in TColor one pixel in, and the frame is
    // drawn in TFColor without a fill.
    canvas.fillRect(box, Colour(Model_.Fields.TBColor));
    canvas.setPen(Colour(Model_.Fields.TColor));
    canvas.drawText(QRect(x + 1, top, w + 4, h), Qt::AlignLeft | Qt::AlignTop, text);
    canvas.setPen(Colour(Model_.Fields.TFColor));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(box.adjusted(0, 0, -1, -1));
}

QPixmap TGraph::Picture() {
    SyncGeometry();
    QPixmap bitmap(size());
    // An empty size or a failed data check returns the pixmap without painting on it.
    if (bitmap.isNull() || !Model_.CheckData())
        return bitmap;
    const TGraphFields& f = Model_.Fields;
    const int W = width(), H = height();
    QPainter canvas(&bitmap);

    // Background.
    if (f.Gradient) {
        // The whole pixmap is filled first; only rows 1..H-2, inside the frame, then get their
        // blended colour.
        bitmap.fill(Colour(f.BColor));
        for (int y = 1; y <= H - 2; ++y) {
            // Shift 0 goes to red, 8 to green and 16 to blue.
            canvas.setPen(QColor(Channel(f.BColor, f.GrColor, 0, y, H), Channel(f.BColor, f.GrColor, 8, y, H),
                                 Channel(f.BColor, f.GrColor, 16, y, H)));
            canvas.drawLine(1, y, W - 2, y);
        }
    } else {
        canvas.fillRect(0, 0, W, H, Colour(f.BColor));
    }
    canvas.setPen(QPen(Colour(f.AColor), 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(0, 0, W - 1, H - 1);

    // Curve: real samples in GColor, empty columns in EColor.
    auto yOf = [&](int i) { return H - 1 - Model_.GetData(i); };
    // One sample per pixel column, capped by both the width and the number of samples.
    const int columns = std::min(W, Model_.SampleCount());
    // The pen starts on the first sample, so the first segment has zero length.
    QPoint pen(0, yOf(0));
    for (int i = 0; i < columns; ++i) {
        const QPoint next(i, yOf(i));
        // Kind 1 also fills under the curve with a vertical FColor line from the bottom row to
        // each sample.
        if (f.Kind == 1) {
            canvas.setPen(QPen(Colour(f.FColor), 1));
            canvas.drawLine(i, H - 1, next.x(), next.y());
        }
        // Each segment takes the validity colour of the column it ends at; a pen width below 1 is
        // raised to 1.
        canvas.setPen(QPen(Colour(Model_.IsValid(i) ? f.GColor : f.EColor), std::max(1, f.PenWidth),
                           Qt::SolidLine, Qt::RoundCap));
        canvas.drawLine(pen, next);
        pen = next;
    }

    // Grid.
    canvas.setPen(QPen(Colour(f.AColor), 1));
    if (f.QHL != 0) {
        // Lines fall at k * step for k = 1 up to H / step - 1: H = 100 and QHL = 4 give rows 25,
        // 50 and 75. A count larger than H, or a negative count, makes the step 0 or less, and it
        // becomes 10.
        int step = H / f.QHL;
        if (step <= 0)
            step = 10;
        for (int k = 1; k < H / step; ++k)
            canvas.drawLine(1, k * step, W - 1, k * step);
    }
    if (f.QVL != 0) {
        int step = W / f.QVL;
        if (step <= 0)
            step = 10;
        for (int k = 1; k < W / step; ++k)
            canvas.drawLine(k * step, 1, k * step, H - 1);
    }

    // Scale labels.
    if (f.QHT != 0) {
        // FormatCell takes a raw 32-bit cell: the float's bit pattern, or the value truncated to
        // an integer.
        auto label = [&](double value) {
            return QString::fromStdString(Model_.FormatCell(
                f.FloatType ? std::bit_cast<std::uint32_t>(static_cast<float>(value))
                            : static_cast<std::uint32_t>(static_cast<std::int32_t>(value))));
        };
        const double min = f.FloatType ? f.Min.Float() : f.Min.Int();
        const double max = f.FloatType ? f.Max.Float() : f.Max.Int();
        // The minimum sits above the bottom edge and the maximum below the top edge.
        DrawTextA(canvas, label(min), 2, H - 2, 0);
        if (f.QHT > 1)
            DrawTextA(canvas, label(max), 2, 2, 2);
        if (f.QHT > 2) {
            // k counts down from the top, so its value is min + (QHT - 1 - k) * span / (QHT - 1).
            // With QHT = 5, H = 100 and integers 0..100, the labels are 75 at row 25, 50 at row 50
            // and 25 at row 75.
            const int step = H / (f.QHT - 1);
            // More labels than pixel rows all fall on the top edge, each over the one before: only the
            // last is drawn.
            for (int k = step == 0 ? f.QHT - 2 : 1; k <= f.QHT - 2; ++k) {
                double value;
                if (f.FloatType) {
                    value = f.Min.Float() + static_cast<float>(f.QHT - 1 - k) *
                                                (f.Max.Float() - f.Min.Float()) /
                                                static_cast<float>(f.QHT - 1);
                } else {
                    // The span is 64-bit, so Max - Min and the product with the label index do not
                    // overflow 32 bits.
                    const std::int64_t span = static_cast<std::int64_t>(f.Max.Int()) - f.Min.Int();
                    value = static_cast<double>(f.Min.Int() + (f.QHT - 1 - k) * span / (f.QHT - 1));
                }
                DrawTextA(canvas, label(value), 2, k * step, 1);
            }
        }
    }
    return bitmap;
}

void TGraph::paintEvent(QPaintEvent*) {
    // A hidden graph skips the whole picture build.
    if (!isVisible())
        return;
    // The full picture is rebuilt on every paint, whatever the exposed area.
    const QPixmap picture = Picture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
