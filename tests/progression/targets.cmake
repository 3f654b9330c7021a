# The popups in the window: each kind opened from the developer menu of the room and closed with its
# X (tests/progression/popups_window_check.cpp; the pictures land in window_popups/).
partyhouse_window_check(popups_window_check progression/popups_window_check.cpp window_popups_open_and_close window_popups)
