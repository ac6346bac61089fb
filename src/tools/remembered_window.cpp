#include "tools/remembered_window.h"

#include <algorithm>

#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace bw {

namespace {
constexpr char kRestored[] = "bwPlaceKey";  // set once the place was restored
// Room for the window manager's title bar and borders, which the window's own size leaves out.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;
}  // namespace

WindowPlaces::WindowPlaces(QSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

QString WindowPlaces::KeyOf(const QWidget& window) {
  QString key = QString::fromLatin1(window.metaObject()->className()).replace(u':', u'_');
  if (!window.objectName().isEmpty()) key += u'-' + window.objectName();
  return QStringLiteral("windows/") + key;
}

bool WindowPlaces::Remembered(const QWidget& window) {
  if (!window.isWindow() || window.property("bwNoPlace").toBool()) return false;
  const Qt::WindowType type = window.windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return false;
  // Boxes that size themselves to their text, and the platform's own dialogs.
  for (const char* name :
       {"QMessageBox", "QInputDialog", "QFileDialog", "QProgressDialog", "QAbstractPrintDialog",
        "QPageSetupDialog", "QColorDialog", "QFontDialog", "QErrorMessage", "bw::TMessageDialog",
        "bw::TInputDialog"})
    if (window.inherits(name)) return false;
  return true;
}

void WindowPlaces::FitToScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  const QSize room(free.width() - kFrameWidth, free.height() - kFrameHeight);
  QSize size = window.size();
  if (size.width() > room.width() || size.height() > room.height()) {
    size = size.boundedTo(room).expandedTo(window.minimumSize());
    window.resize(size);
  }
  QPoint at = window.pos();
  at.setX(std::max(free.left(), std::min(at.x(), free.right() - kFrameWidth - size.width())));
  at.setY(std::max(free.top(), std::min(at.y(), free.bottom() - kFrameHeight - size.height())));
  if (at != window.pos()) window.move(at);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!window->isWindow() || !Remembered(*window)) return false;
  // The key is taken when the window is first shown: a window hidden by its destructor no
  // longer knows its own class.
  const QString key = window->property(kRestored).toString();
  if (type == QEvent::Show && key.isEmpty()) {
    const QString new_key = KeyOf(*window);
    window->setProperty(kRestored, new_key);
    const QByteArray saved = settings_.value(new_key).toByteArray();
    if (!saved.isEmpty()) window->restoreGeometry(saved);
    FitToScreen(*window);
  } else if (type == QEvent::Hide && !key.isEmpty()) {
    settings_.setValue(key, window->saveGeometry());
  }
  return false;
}

}  // namespace bw
