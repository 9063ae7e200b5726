"""The scenarios' looks held to the reference screens of data/looks/ (made by looks_gallery.py from
the real program): every named look of the driver is judged on every screen, and must be true on
the screens this table names for it and false on all the others, so that a look never takes a
screen that resembles the one it waits for (the VIEW pane's white for the About box, the DRO's for
a message box, the folder view for the main screen's video view)."""
import os
import sys

import driver

GALLERY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "looks")

VIDEO_VIEWS = ["video", "video-moved", "video-point", "video-image-listed", "point-tool", "archive-tab"]
MAIN_SCREENS = VIDEO_VIEWS + ["dro", "view", "tol", "archived-image", "folder-view", "program-list"]

# Each look and the screens where it must be true; false everywhere else.
TRUE_ON = {
    "about_shown": ["about", "about-over-dro"],
    "setup_warning_shown": ["setup-warning"],
    "help_box_shown": ["about", "about-over-dro", "setup-warning"],
    "box_shown": ["box-question", "box-delete"],
    "countdown_box_shown": ["countdown-box"],
    "in_setup": ["setup-languages", "setup-supervisor", "setup-list-end"],
    "keyboard_shown": ["keyboard-rename"],
    "tool_box_shown": ["tool-box"],
    "main_shown": MAIN_SCREENS,
    "video_view_shown": VIDEO_VIEWS,
    "image_view_shown": ["archived-image"],
    "dro_view_shown": ["dro"],
    "feature_view_shown": ["view"],
    "tolerance_view_shown": ["tol"],
    "folder_view_shown": ["folder-view"],
    "full_view_shown": ["full-view"],
    "counter_shown": ["point-tool"],
    "program_list_shown": ["program-list"],
}


def main():
    screens = sorted(name[:-4] for name in os.listdir(GALLERY) if name.endswith(".png"))
    pictures = {name: driver.Picture.load_png(os.path.join(GALLERY, name + ".png")) for name in screens}
    faults = []
    for name in sorted(set(driver.LOOKS) - set(TRUE_ON)):
        faults.append("the look %s has no row in the table: name the screens it is true on" % name)
    for name in sorted(set(TRUE_ON) - set(driver.LOOKS)):
        faults.append("the table names %s, which the driver does not have" % name)
    for look, wanted in sorted(TRUE_ON.items()):
        faults += ["the table names the screen %s for %s, which the gallery lacks" % (s, look)
                   for s in wanted if s not in pictures]
    print("%d looks over %d screens" % (len(driver.LOOKS), len(screens)))
    for look, function in sorted(driver.LOOKS.items()):
        true_on = [s for s in screens if function(pictures[s])]
        wanted = TRUE_ON.get(look, [])
        print("   %-22s true on %s" % (look, ", ".join(true_on) or "none"))
        faults += ["%s is true on %s, a screen it is not meant for" % (look, s) for s in true_on if s not in wanted]
        faults += ["%s is false on %s, its own screen" % (look, s) for s in wanted if s in pictures and s not in true_on]
    for fault in faults:
        print("FAILED: %s" % fault)
    print("== passed" if not faults else "== %d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
