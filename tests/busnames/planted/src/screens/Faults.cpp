// One fault a line.
void faults()
{
    CMD_Execute("Zero Axis");
    EVT_SetEventName("Not A Name");
    // Adjacent literals join, so the second argument reads "Zero Axis".
    addButton(2,
              "Zero"
              " Axis",
              "ZeroLabel");
    const char* const kShowFl = "Show FL Event";
}
