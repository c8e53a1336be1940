#pragma once

// The timer's one window, a thin renderer of FormFields: every event goes to one handler of the
// logic, then ShowFields brings the widgets in line with the fields, touching only what changed.
// The logic never reads a widget.

#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "control_commands.h"
#include "form_fields.h"
#include "host_services.h"
#include "orvel_form.h"
#include "screen_watch.h"
#include "shown_before_tone.h"
#include "system_colours.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvel {

struct ControlSpec;
class RoundedShape;

class OrvelWindow final : public QWidget {
  public:
    OrvelWindow(HostServices& host, const SystemColours& colours);

    void ShowFields();

    const FormFields& Fields() const { return fields_; }
    QTimer& Timer1() { return timer1_; }
    // One tick of Timer1, for the timer itself and for tests that move a clock by hand.
    void Timer1Timer();
    // Lays Timer1's ticks on the clock's seconds (untilNextSecond tells how long until its next
    // whole second), so that a counted second shows within a few milliseconds of the second that
    // it counts, and reports (category orvel.display) how long after its second each change of
    // the digits came. Until then the window knows no better than a tick every 50 ms.
    void LayTicksOn(std::function<std::chrono::nanoseconds()> untilNextSecond);
    // Sizes the client area so that the window with the frame the window manager draws has the
    // outer size the logic asked for; again whenever the frame changes.
    void FitOuterSize();

  protected:
    // The desktop's colours as they change: a dark or high-contrast theme chosen while it runs.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The keys that no control has taken: Return and Enter on a button, "+" and "-".
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void Run(FormCommand command);
    void ConnectEvents();
    // The parts of ShowFields: the captions and colours that a counted second repaints, the
    // buttons and the duration row, and the view's height.
    void ShowCounting(FormFields& shown, bool all);
    void ShowControls(FormFields& shown, bool all);
    void ShowView(FormFields& shown, bool all);
    void ReportWhenTheDigitsChanged(const std::string& tempo);
    void PaintColours();
    void ShowTempoColour();
    // The elapsed time and the time left, as the controls that take the focus describe them.
    void ShowTimeOnDemand(bool all);
    // Arms Timer1 for the next tick that can count a second, or stops it while nothing can.
    void ScheduleTimer1();

    SystemColours colours_;
    FormFields fields_;
    ShownBeforeTone host_;
    OrvelForm form_;
    std::optional<FormFields> shown_;
    // The digits are drawn in the desktop's window-text colour, readable on the frame, until the
    // logic gives them a colour of its own.
    bool tempoColourSetByLogic_ = false;
    // What the captions' changes left to repaint, in the window's coordinates.
    QRegion stale_;
    QTimer timer1_;
    std::function<std::chrono::nanoseconds()> untilNextSecond_;
    ScreenWatch screenWatch_{this};

    RoundedShape* cornice_;
    QLabel* tempo_;
    QLabel* countDown_;
    QPushButton* addMin_;
    QPushButton* decMin_;
    QPushButton* reset_;
    QPushButton* piu_;
    QPushButton* startStop_;
    QLineEdit* durata_;
    QCheckBox* avvisa_;
    // The duration row and the beep switch, shown in the expanded view only.
    std::vector<std::pair<const ControlSpec*, QWidget*>> expandedOnly_;
    std::vector<QWidget*> describedByTheTime_;
    QWidget* timeUpNotice_;
};

}  // namespace orvel
