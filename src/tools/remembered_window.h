// Windows that open where the user left them: an event filter on the application that restores
// each top-level window's size and position when it is first shown and saves them when it is
// hidden or closed, and keeps every window inside the screen's free area (a 1366x768 screen
// included). Message boxes, input boxes and the system's file and print dialogs keep their own
// places; a window with the property "bwNoPlace" set is left alone too.
#pragma once

#include <QObject>
#include <QString>

class QSettings;
class QWidget;

namespace bw {

class WindowPlaces : public QObject {
 public:
  // REQUIRES: settings outlives the filter. Install with qApp->installEventFilter(this).
  explicit WindowPlaces(QSettings& settings, QObject* parent = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The settings key of a window: its class name and, when it has one, its object name.
  static QString KeyOf(const QWidget& window);
  // Whether the window's place is kept.
  static bool Remembered(const QWidget& window);
  // Shrinks and moves the window so that it lies inside its screen's available area.
  static void FitToScreen(QWidget& window);

 private:
  QSettings& settings_;
};

}  // namespace bw
