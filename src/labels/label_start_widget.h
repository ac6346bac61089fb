// Widgets the label windows share: the start-position grid (numbered buttons, row by row) and a
// sample label drawn from a label printer's design.
#pragma once

#include <QButtonGroup>
#include <QWidget>

namespace bw {

class TTzPrintLabel;

// Buttons 1..count in rows of `across`, button 1 checked. Object names "startButtonN".
class LabelStartWidget : public QWidget {
  Q_OBJECT
 public:
  LabelStartWidget(int count, int across, QWidget* parent = nullptr);
  // Rebuilds the grid for another stock; button 1 checked again.
  void Reset(int count, int across);
  int Button() const;  // the checked button, 1-based
  int Row() const;
  int Column() const;
  void Choose(int button);

 private:
  QButtonGroup group_;
  int across_ = 1;
};

// One label of the printer's design at its real size on screen, on the current record.
class LabelSampleWidget : public QWidget {
  Q_OBJECT
 public:
  explicit LabelSampleWidget(TTzPrintLabel& printer, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TTzPrintLabel& printer_;
};

}  // namespace bw
