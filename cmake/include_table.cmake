# Which folder of src/ may include which: one row per folder, its name and then the folders whose
# headers its files may include (their own always). An include of another folder's header stops
# the build (cmake/check_include_table.cmake); a new folder needs a row here first. The rows
# read downwards: nothing includes a folder above itself.
set(zanto_include_table
  "main:     app platform"
  "app:      web plan splash audio race results log led platform"
  "web:      results race log led platform"
  "splash:   race log platform"
  "plan:     results race log platform"
  "results:  log platform"
  "race:     audio led log platform"
  "audio:    platform"
  "led:      platform"
  "log:      platform"
  "platform:"
)
