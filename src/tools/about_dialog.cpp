/*
 * Builds the two Help dialogs. TAboutForm places a resource icon beside rich text from AboutHtml,
 * fed the data folder root, above an OK button that accepts the dialog. TVersionHistoryForm shows
 * the compiled-in changelog resource as Markdown in a text browser, or a plain notice if the
 * resource will not open, above a Close button that rejects the dialog. Each static Execute builds
 * its dialog on the stack and runs it modally, so the dialog is destroyed when exec returns.
 */
#include "tools/about_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "data/app_info.h"
#include "data/paths.h"
#include "tools/about_text.h"

namespace bw {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About ") + ProductName());
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  // The icon is read from the Qt resource system and scaled to 96 by 96 pixels.
  icon->setPixmap(QIcon(QStringLiteral(":/benchwick/benchwick.png")).pixmap(96, 96));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(AboutHtml(DataPaths::Root()), this);
  text->setObjectName(QStringLiteral("aboutText"));
  text->setWordWrap(true);
  // With only mouse selection enabled, the text can be copied but any link in the HTML is not
  // followed.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setMinimumWidth(360);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  // A stretch factor of 1 gives the text all extra width, while the icon keeps its size.
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

void TAboutForm::Execute(QWidget* parent) {
  TAboutForm form(parent);
  form.exec();
}

TVersionHistoryForm::TVersionHistoryForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VersionHistoryForm"));
  setWindowTitle(QStringLiteral("Version History"));
  auto* text = new QTextBrowser(this);
  text->setObjectName(QStringLiteral("historyText"));
  // The file is a compiled-in resource, so a failed open means the build lacks it, not a missing
  // disk file.
  QFile file(QStringLiteral(":/benchwick/CHANGELOG.md"));
  if (file.open(QIODevice::ReadOnly))
    text->setMarkdown(QString::fromUtf8(file.readAll()));
  else
    text->setPlainText(QStringLiteral("The version history is missing from this build."));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  resize(720, 560);
}

void TVersionHistoryForm::Execute(QWidget* parent) {
  TVersionHistoryForm form(parent);
  form.exec();
}

}  // namespace bw
