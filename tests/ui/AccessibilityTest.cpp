#include <QAccessible>
#include <QAccessibleValueInterface>

#include "WindowFixture.h"

namespace {

QString Spoken(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    if (!a) return QStringLiteral("<no interface>");
    QString text = a->text(QAccessible::Name);
    if (QAccessibleValueInterface* value = a->valueInterface())
        text += QStringLiteral(", ") + value->currentValue().toString();
    return text;
}

TEST_F(WindowTest, EveryControlHasAnAccessibleNameAndTheReaderSaysWhatItIs) {
    struct Row {
        QWidget* control;
        const char* spoken;
    };
    const Row rows[] = {
        {form->ButtonRun, "Run"},
        {form->ButtonStep, "Step"},
        {form->ButtonStop, "Stop"},
        {form->EditIterations, "Generation counter"},
        {form->TrackBarTail, "Tail length, 50"},
        {form->TrackBar1, "Step delay, 0"},
        {form->PaintBox1, "Board"},
        {form->ButtonRandom, "Random"},
        {form->ButtonDead, "Dead"},
        {form->ButtonRecall, "Recall"},
        {form->ImageGlider, "Glider"},
        {form->ImageRabbit, "Rabbits"},
        {form->ButtonOpen, "Open"},
        {form->ButtonSave, "Save"},
        {form->GroupBoxReset, "Reset"},
        {form->GroupBox1, "File"},
        {form->Label4, "Short - Tail Length - Long"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(Spoken(row.control), QString::fromLatin1(row.spoken));
        if (!qobject_cast<QLabel*>(row.control) || qobject_cast<PictureLabel*>(row.control)) {
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(row.control)->text(QAccessible::Description).isEmpty());
        }
    }
    form->TrackBarTail->setValue(20);
    EXPECT_EQ(Spoken(form->TrackBarTail), QStringLiteral("Tail length, 20"));
    Click(form->ButtonStep);
    QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(form->EditIterations);
    EXPECT_EQ(counter->text(QAccessible::Value), QStringLiteral("1"));
}

TEST_F(WindowTest, PicturesAreSelectedWithSpaceOrEnterAndShowTheFocus) {
    form->activateWindow();
    const QImage unfocused = form->ImageGlider->grab().toImage();
    form->ImageGlider->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form->ImageGlider->hasFocus());
    EXPECT_NE(form->ImageGlider->grab().toImage(), unfocused) << "no visible focus mark";

    QTest::keyClick(form->ImageGlider, Qt::Key_Space);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
    EXPECT_EQ(form->PanelGider->palette().color(QPalette::Window), QColor(244, 227, 162));

    QTest::keyClick(form->ImageGlider, Qt::Key_Tab, Qt::ShiftModifier);  // back to the rabbits
    ASSERT_TRUE(form->ImageRabbit->hasFocus());
    QTest::keyClick(form->ImageRabbit, Qt::Key_Return);
    EXPECT_EQ(Board.SelectedPattern, life::PatternRabbits);
    QTest::keyClick(form->ImageRabbit, Qt::Key_Tab);
    QTest::keyClick(form->ImageGlider, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
    QTest::keyClick(form->ImageGlider, Qt::Key_A);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
}

TEST_F(WindowTest, ButtonsAndBarsWorkFromTheKeyboard) {
    form->activateWindow();
    form->ButtonStep->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->ButtonStep, Qt::Key_Space);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("1"));
    form->TrackBar1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->TrackBar1, Qt::Key_PageUp);
    EXPECT_GT(Board.StepDelay, 0);
    form->TrackBarTail->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->TrackBarTail, Qt::Key_Right);
    EXPECT_EQ(Board.TailLength, 51);
}

}  // namespace
