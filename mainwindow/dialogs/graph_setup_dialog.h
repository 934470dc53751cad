#pragma once
// TFormGraphSetup: the properties of a graph on the map — its data source and parameter, look, position,
// sampling and program name — with look files and the choice of a heat-meter parameter. The dialog edits
// a copy of the graph's fields; Apply hands them to the graph through the Applied signal.
#include "core/map/map_graph.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TColorShape;
class TMapDialogHost;

class TFormGraphSetup : public QDialog {
    Q_OBJECT

public:
    TFormGraphSetup(QWidget* owner, TMapDialogHost& map, const TGraphFields& graph);

    // The graph's values: as given, then as last applied or loaded from a look file.
    const TGraphFields& Graph() const { return Graph_; }

    // Writes the controls into the graph and emits Applied; refused (false, with a message) when the value
    // template does not hold exactly one numeric conversion.
    bool ButtonApplyClick();
    void SpeedButtonSaveClick();
    void SpeedButtonLoadClick();
    void ButtonSelParamClick();
    void ButtonFillNameClick();

    QTabWidget* PageControl() const { return Pages_; }
    QListWidget* ListBoxSrc;
    QSpinBox* UpDownParNum;
    QLineEdit* EditParName;
    QSpinBox* UpDownWidth;
    QSpinBox* UpDownHeight;
    QSpinBox* UpDownQHor;
    QSpinBox* UpDownQVer;
    QSpinBox* UpDownQHT;
    TColorShape* ShapeBackground;
    TColorShape* ShapeGraph;
    TColorShape* ShapeAxies;
    TColorShape* ShapeGradientColor;
    TColorShape* ShapeTextColor;
    TColorShape* ShapeTextBackColor;
    TColorShape* ShapeTextFrameColor;
    TColorShape* ShapeFillColor;
    TColorShape* ShapeErrorColor;
    QCheckBox* CheckBoxUseGradient;
    QButtonGroup* RGFloatType;
    QLineEdit* EditMin;
    QLineEdit* EditMax;
    QLineEdit* EditTemplate;
    QSpinBox* UpDownLeft;
    QSpinBox* UpDownTop;
    QSpinBox* UpDownPeriod;
    QCheckBox* CheckBoxStore;
    QSpinBox* UpDownPenWidth;
    QButtonGroup* RGKind;
    QLineEdit* EditProgName;
    QPushButton* ButtonFillName;
    QPushButton* ButtonSelParam;
    QToolButton* SpeedButtonSave;
    QToolButton* SpeedButtonLoad;
    QPushButton* ButtonOK;
    QPushButton* ButtonApply;
    QPushButton* ButtonCancel;

signals:
    // The graph takes these values (its period through its period setter) and is repainted; the map has
    // changed.
    void Applied(const TGraphFields& graph);

protected:
    void done(int result) override;

private:
    void FillControls();
    void ProgramPageShown();

    TMapDialogHost& Map_;
    TGraphFields Graph_;
    QTabWidget* Pages_;
};
