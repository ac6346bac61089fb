/*
 * Builds the button row for print screens. It creates four buttons that never act as default and
 * puts them in a new horizontal row. Only Close is connected here, to close the dialog.
 */
#include "output/print_buttons_widget.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace bw {

PrintButtons AddPrintButtons(QDialog* dialog, QBoxLayout* layout) {
  PrintButtons buttons;
  auto* row = new QHBoxLayout;
  auto add = [&](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, dialog);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons.all << b;
    return b;
  };
  buttons.print = add(QStringLiteral("Print"), "printButton");
  buttons.preview = add(QStringLiteral("Print Preview"), "previewButton");
  buttons.pdf = add(QStringLiteral("Save as PDF"), "pdfButton");
  row->addStretch(1);
  // Close comes after the stretch, so it sits at the right. It also goes into `all`, which makes
  // four buttons there.
  QPushButton* close = add(QStringLiteral("Close"), "closeButton");
  layout->addLayout(row);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
  return buttons;
}

}  // namespace bw
