#include "placed_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <vector>

namespace orvel {
namespace {

class TextRecorder final : public QPaintEngine {
  public:
    // Every feature, so that the painter hands text over as it is instead of as outlines.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<PlacedText> texts;

    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyTransform) {
            transform_ = changed.transform();
        }
        if (changed.state() & QPaintEngine::DirtyPen) {
            colour_ = changed.pen().color();
        }
    }
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
        texts.push_back({textItem.text(), transform_.map(p), textItem.width(), colour_});
    }

  private:
    QTransform transform_;
    QColor colour_;
};

// Measures as the widget does, so that the text is laid out in the widget's own font sizes.
class RecordingDevice final : public QPaintDevice {
  public:
    explicit RecordingDevice(const QWidget& widget) : widget_(widget) {}

    // The painter asks a const device for its engine and then draws through it.
    mutable TextRecorder recorder;

    QPaintEngine* paintEngine() const override { return &recorder; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return widget_.width();
            case PdmHeight:
                return widget_.height();
            case PdmWidthMM:
                return widget_.widthMM();
            case PdmHeightMM:
                return widget_.heightMM();
            case PdmNumColors:
                return widget_.colorCount();
            case PdmDepth:
                return widget_.depth();
            case PdmDpiX:
                return widget_.logicalDpiX();
            case PdmDpiY:
                return widget_.logicalDpiY();
            case PdmPhysicalDpiX:
                return widget_.physicalDpiX();
            case PdmPhysicalDpiY:
                return widget_.physicalDpiY();
            case PdmDevicePixelRatio:
                return static_cast<int>(widget_.devicePixelRatio());
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(widget_.devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    const QWidget& widget_;
};

}  // namespace

std::optional<PlacedText> FindPlacedText(QWidget& widget) {
    RecordingDevice device(widget);
    widget.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    if (device.recorder.texts.size() != 1) {
        return std::nullopt;
    }
    return device.recorder.texts.front();
}

}  // namespace orvel
