# kx_windows_resources(TARGET DESCRIPTION): gives a Windows program the
# program icon and version information (product Kestrix, the project's
# version, DESCRIPTION as the file description Explorer shows).
function(kx_windows_resources target description)
  set(KX_RC_NAME ${target})
  set(KX_RC_FILE ${target}.exe)
  set(KX_RC_DESCRIPTION ${description})
  set(KX_RC_ICON ${PROJECT_SOURCE_DIR}/src/app/kestrix.ico)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
