# The layer map: every module folder of src/, lowest layer first, with the subsystem it belongs to.
# A module uses only modules listed before it, and only those it declares (DEPS in its
# tarvo_module call); the build checks every include against both. A new module is one line here,
# placed below everything it uses and above everything that will use it; its folder under src/
# then needs a CMakeLists.txt with its tarvo_module call.
set(TARVO_LAYERS
  # folder               subsystem
  containers             1
  string                 1
  posvec                 1
  module                 2
  services               2   # the service interfaces: what a lower module asks of the module that answers
  text                   5   # the text tables: they need only the foundation, so the settings read them
  storage                3
  misc                   3
  graphicsapi/core       4   # the drawing: it needs only the settings, so the math sits above it without using it
  devices                2   # the unit's devices: they take the settings, the fonts and the texts
  clientex               2   # the host shell: it shows the devices' screen and the bezel
  geometry/core          7   # the math: it needs no device, host, sound or graphics, so it links alone
  fitting                8
  ui                     6
  graphicsapi/partview   4   # the part view: it draws the geometric results
  programs/core          16  # steps, their recording, the store and undo: the feature model and the screens build on them
  geometry/windows       7   # the geometry's windows, steps and undo: built on the toolkit and the programs
  tolerances/core        15  # the tolerance classes: the feature model holds them
  constructions          10  # results built from parent results: the features hold their constructions
  features/core          9
  features/view          9   # the features' drawing into the part view: above the feature model and the part view
  tolerances/windows     15  # the tolerance edit windows: built on the toolkit and the feature model
  axisbd/core            11
  axisbd/windows         11  # reference marks and encoder calibration: built on the toolkit and the geometry
  probes/core            17  # the probes' core: settings, holders, the optical edge's state, hardware and arithmetic
  errorcomp              12
  video/core             18  # the video core: magnifications, calibrations, lights, edge tools, auto focus, targets; below measure, which calls it directly and which it asks through its service
  measure                14  # the measurement and its state: the main screens begin, show and finish it
  screens/core           13  # the main screens' face: main window, panes, title, DRO, the feature view and the pads; the measurement and the video core tell it through listeners they own
  partprograms           16  # recording, editing and the run over the feature list, the measurement and the screens
  probes/windows         17  # the teach window, the optical edge's procedures and the probes' service: above the main screens
  video/windows          18  # the video's windows, its light and image bars and its service: above the main screens
  cnc                    19
  hpprinter              20  # the USB printer's glue to the printer kit: the printed page prints through it
  reports                20
  serial                 21
  programs/send          16  # the send value selection and its step: above the serial output and the report formulas
  archive                22
  setup                  23
  screens/shell          13  # the main screens' shell: start-up and the main loop's step, a new part, the tool bar's, list's and program list's commands, which open the archive, setup, programs and the CNC pages
  tarvo                  2   # program entry: it wires every module, so it comes last
)
