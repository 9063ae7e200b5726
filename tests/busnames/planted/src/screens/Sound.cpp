// Names every bus name the way the check wants it, and one text key that shares a name's text.
void sound(const char* typed)
{
    CMD_Execute(cmd::kZeroAxis);
    CMD_Execute(typed);
    EVT_SetEventName(evt::kShowFlEvent);
    addButton(1, cmd::kZeroAxis.text, "ZeroLabel");
    drawString(currentText("Zero Axis"));
}
