/*
 * Supplies the texts behind the About dialog: the licence name and an HTML page with the product
 * name, title, version, licence, Qt version and data folder. Every inserted value except the fixed
 * licence name is escaped for HTML. It also gives the path of the user settings file under the
 * platform's generic configuration folder.
 */
#include "tools/about_text.h"

#include <QStandardPaths>
#include <QtGlobal>

#include "data/app_info.h"

namespace bw {

QString LicenceName() {
  return QStringLiteral("GNU General Public License, version 3 or later");
}

QString AboutHtml(const QString& data_folder) {
  QString qt = QString::fromLatin1(qVersion());
  // When the Qt library loaded at run time differs from the one compiled against, both are shown:
  // the runtime version, then the build version in parentheses.
  if (qt != QLatin1String(QT_VERSION_STR))
    qt += QStringLiteral(" (built with ") + QLatin1String(QT_VERSION_STR) + u')';
  return QStringLiteral(
             "<h2>%1</h2><p>%2<br>Version %3</p>"
             "<p>The office of a dog club's show secretary: entries, reference tables, "
             "armbands, the catalog and every printed product of a show.</p>"
             "<p>Licence: %4.<br>This program comes with ABSOLUTELY NO WARRANTY.</p>"
             "<p>Qt %5</p><p>Data folder: %6</p>")
      .arg(ProductName().toHtmlEscaped(), ApplicationTitle().toHtmlEscaped(),
           FileVersion().toHtmlEscaped(), LicenceName(), qt.toHtmlEscaped(),
           data_folder.toHtmlEscaped());
}

QString UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/benchwick/benchwick.ini");
}

}  // namespace bw
