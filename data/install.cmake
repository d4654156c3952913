# Desktop integration: the application-menu entry and its icon, so that
# `cmake --install build --prefix /usr/local` makes Gridlet appear in the
# desktop's application menu (hicolor theme, scalable icon).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gridlet.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gridlet.svg
        DESTINATION share/icons/hicolor/scalable/apps)
