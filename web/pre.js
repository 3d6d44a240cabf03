// Runs in the page before the program starts (not in its worker threads): the query string
// becomes the command line, and the data directory /data is mounted on IndexedDB and filled
// from it, so main() finds the stored coins and unlocks where the desktop game keeps them.
if (typeof window !== "undefined" && !Module["ENVIRONMENT_IS_PTHREAD"]) {
  // Only these options may come from an address: a link must not choose the data directory.
  var rwOptions = {scene: "--scene", seed: "--seed"};
  var rwArgs = [];
  new URLSearchParams(window.location.search).forEach(function(value, key) {
    if (rwOptions[key]) rwArgs.push(rwOptions[key], value);
  });
  Module["arguments"] = rwArgs;
  Module["preRun"] = (Module["preRun"] || []).concat([function() {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("rw-data");
    FS.syncfs(true, function(err) {
      if (err) console.warn("robot-workshop: the stored progress could not be read: " + err);
      removeRunDependency("rw-data");
    });
  }]);
}
