// Lives kept as demos, on the page. After a life (once its ending has gone) the game
// hands the page the life as a demo (Module.hollowLifeKept); the page offers to watch
// it, to copy a link to it (the page's address, #life= and the demo in base64url: a
// fragment never reaches a server) and to download it, a file the desktop's --play
// and --check accept. A #life= link, or a demo file dropped on the page or chosen with
// its button, plays in the game (--play) from its LIFE card: the game's own reader
// refuses what is not a demo it can play, with the desktop's line. A dropped file
// reaches the page's next load through IndexedDB, which holds a demo at its limit
// (session storage's quota does not), and the demo is written to a folder of the
// page's file system of its own, so no name of a player's file meets the system's
// folders; the game's lines name it as the player knows it. The best life a player
// finished on this page is kept in IndexedDB too, with its highest score, and offered to
// watch on every load; only a life that reached a higher score takes its place.
(function() {
  var kLinkPrefix = '#life=';
  var kLinkedName = 'the linked life';
  var kDroppedName = 'the dropped file';
  var kLifeName = 'your last life';
  var kDroppedKey = 'hollow-dropped-life';  // session storage: the dropped file's name and key
  var kLivesDatabase = 'hollow-orchard-lives';
  var kLivesStore = 'dropped';
  var kBestStore = 'best';  // one record, {bytes, highest}, under kBestKey
  var kBestKey = 'life';
  var kLivesVersion = 2;  // the best's store came with 2
  var kBestName = 'your best life';
  var kLivesFolder = '/lives/';  // in the page's file system
  var kDroppedKeptMs = 60000;  // a drop not taken by then was never played (its tab closed)
  var kFindingShownAfterMs = 300;  // a catch-up shorter than this says nothing
  var kProgram = hollowFacts.programName + ': ';
  var kFileLimit = hollowFacts.demoFileBytes;  // one byte more is all the reader needs to refuse
  var kDownloadName = 'life.demo';
  var $ = function(id) { return document.getElementById(id); };
  var plainAddress = function() { return location.href.split('#')[0]; };

  // RFC 4648's base64url, without padding.
  function toBase64Url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The bytes, or null when the text is not base64url.
  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  // USE(store) on the lives' store NAME; resolves with its request's result once the
  // transaction has committed.
  function livesStore(name, mode, use) {
    return new Promise(function(resolve, reject) {
      var opening = indexedDB.open(kLivesDatabase, kLivesVersion);
      opening.onupgradeneeded = function() {
        [kLivesStore, kBestStore].forEach(function(store) {
          if (!opening.result.objectStoreNames.contains(store)) opening.result.createObjectStore(store);
        });
      };
      opening.onerror = function() { reject(opening.error); };
      opening.onsuccess = function() {
        var database = opening.result;
        var transaction = database.transaction(name, mode);
        var request = use(transaction.objectStore(name));
        transaction.oncomplete = function() {
          database.close();
          resolve(request.result);
        };
        transaction.onabort = transaction.onerror = function() {
          database.close();
          reject(transaction.error || request.error);
        };
      };
    });
  }
  function droppedStore(mode, use) { return livesStore(kLivesStore, mode, use); }

  // The best life as kept: {bytes, highest}, or null when the record is not one this page
  // keeps (a stranger's storage, or a page's that broke), which a new best replaces.
  function bestOf(record) {
    var whole = record && record.bytes instanceof ArrayBuffer && record.bytes.byteLength > 0 &&
                record.bytes.byteLength <= kFileLimit && typeof record.highest === 'number' &&
                isFinite(record.highest);
    return whole ? {bytes: new Uint8Array(record.bytes), highest: record.highest} : null;
  }
  var kBestRefused = kProgram + kBestName + ', as this page kept it, is damaged; the next life you ' +
                     'finish takes its place';
  var best = null;  // the best life kept, once read
  function showBest() {
    $('watch-best').hidden = !best;
    if (best) $('watch-best').textContent = 'Watch your best life (highest score ' + Math.round(best.highest) + ')';
  }

  function showPanel(text) {
    $('life-text').textContent = text;
    if (!document.body.classList.contains('offering')) {
      document.body.classList.add('offering');
      if (window.hollowFit) window.hollowFit();
    }
  }
  function showKept(shown) {
    Array.prototype.forEach.call(document.querySelectorAll('#life .kept'),
                                 function(button) { button.hidden = !shown; });
  }

  // What to play: a link's life, or a file dropped before the page reloaded for it
  // (its bytes promised, taken out of IndexedDB).
  function requested() {
    var dropped = null;
    try {
      dropped = JSON.parse(sessionStorage.getItem(kDroppedKey) || 'null');
      sessionStorage.removeItem(kDroppedKey);
    } catch (error) {}
    if (dropped && dropped.key) {
      var taken = droppedStore('readwrite', function(store) {
        var reading = store.get(dropped.key);
        store.delete(dropped.key);
        return reading;
      }).then(function(buffer) {
        if (!buffer) throw new Error('it is no longer kept');
        return new Uint8Array(buffer);
      });
      return {name: dropped.name, taken: taken, video: dropped.video || 0};
    }
    if (location.hash.indexOf(kLinkPrefix) !== 0) return null;
    var bytes = fromBase64Url(location.hash.substring(kLinkPrefix.length));
    return {name: kLinkedName, linked: true, bytes: bytes, taken: Promise.resolve(bytes), video: 0};
  }

  // BUFFER kept for the page's next load under NAME, which plays it, or makes it into a
  // video at VIDEO's scale.
  function keepForNextLoad(buffer, name, video) {
    var key = Date.now() + '-' + Math.random();  // its time first: older keys sort first
    return droppedStore('readwrite', function(store) {
      store.delete(IDBKeyRange.upperBound(String(Date.now() - kDroppedKeptMs)));
      return store.put(buffer, key);
    }).then(function() {
      sessionStorage.setItem(kDroppedKey, JSON.stringify({name: name, key: key, video: video || 0}));
      location.href = plainAddress();
    });
  }

  // A demo file from the player: kept for the page's next load, which plays it.
  function playFile(file) {
    if (!file) return;
    var name = /^[^/\\]+$/.test(file.name) && !/^\.\.?$/.test(file.name) ? file.name : kDroppedName;
    file.slice(0, kFileLimit + 1).arrayBuffer().then(function(buffer) {
      return keepForNextLoad(buffer, name, 0);
    }).catch(function(error) {
      refuse(kProgram + name + ' cannot be read (' + (error && error.message) + ')');
    });
  }
  // The life as a video, made on the page's next load.
  function saveAsVideo(bytes, name, scale) {
    keepForNextLoad(bytes.slice().buffer, name, scale).catch(function(error) {
      refuse(kProgram + name + ' cannot be kept for its video (' + (error && error.message) + ')');
    });
  }
  $('open-file').addEventListener('click', function() { $('life-file').click(); });
  $('life-file').addEventListener('change', function() { playFile($('life-file').files[0]); });
  document.addEventListener('dragover', function(event) {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function() { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    document.body.classList.remove('dropping');
    playFile(event.dataTransfer.files[0]);
  });
  // A link pasted into this page's address bar changes only the fragment.
  window.addEventListener('hashchange', function() {
    if (location.hash.indexOf(kLinkPrefix) === 0) location.reload();
  });

  function refuse(line) {
    console.warn(line);
    Module['hollowNotice'](line, true);
    $('again').textContent = 'Live your own';
  }

  // The life the game kept last: watched, linked or downloaded; and kept as the best when
  // it reached more than the best kept. Resolves once the best is stored.
  var kept = null;
  Module['hollowLifeKept'] = function(bytes, highestScore) {
    kept = bytes;
    showKept(true);
    hollowVideoPage.offer(function(scale) { saveAsVideo(kept, kLifeName, scale); });
    $('life-link').hidden = true;
    showPanel('Your last life: highest score ' + Math.round(highestScore) + '.');
    var life = {bytes: bytes.slice().buffer, highest: highestScore};
    var better = false;
    return livesStore(kBestStore, 'readwrite', function(store) {
      var reading = store.get(kBestKey);
      reading.onsuccess = function() {
        var before = bestOf(reading.result);
        better = !before || highestScore > before.highest;
        if (better) store.put(life, kBestKey);
      };
      return reading;
    }).then(function() {
      if (better) best = bestOf(life);
      showBest();
    }).catch(function(error) {
      console.warn(kProgram + kBestName + ' could not be kept (' + (error && error.message) + ')');
    });
  };
  $('watch-best').addEventListener('click', function() {
    if (!best) return;
    keepForNextLoad(best.bytes.slice().buffer, kBestName, 0).catch(function(error) {
      refuse(kProgram + kBestName + ' cannot be kept for its playing (' + (error && error.message) + ')');
    });
  });
  $('watch-life').addEventListener('click', function() {
    location.hash = kLinkPrefix.substring(1) + toBase64Url(kept);
    location.reload();
  });
  $('copy-life').addEventListener('click', function() {
    var link = plainAddress() + kLinkPrefix + toBase64Url(kept);
    var shown = function() {
      $('life-link').value = link;
      $('life-link').hidden = false;
      $('life-link').focus();
      $('life-link').select();
      $('life-text').textContent = 'Copy this link to your life:';
    };
    if (!navigator.clipboard || !navigator.clipboard.writeText) return shown();
    navigator.clipboard.writeText(link).then(function() {
      $('life-text').textContent = 'A link to your life is on the clipboard (' + link.length + ' characters).';
      $('game').focus();
    }, shown);
  });
  $('download-life').addEventListener('click', function() {
    var anchor = document.createElement('a');
    anchor.href = URL.createObjectURL(new Blob([kept], {type: 'application/octet-stream'}));
    anchor.download = kDownloadName;
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(function() { URL.revokeObjectURL(anchor.href); }, 0);
  });
  $('own-life').addEventListener('click', function() { location.href = plainAddress(); });

  var played = requested();
  if (!played) {
    // The best life so far, offered from the page's load on.
    livesStore(kBestStore, 'readonly', function(store) { return store.get(kBestKey); }).then(function(record) {
      if (record === undefined) return;
      if (kept) return;  // a life ended first, and has kept or weighed the best itself
      best = bestOf(record);
      showKept(false);
      if (!best) {
        console.warn(kBestRefused);
        return showPanel(kBestRefused);
      }
      showPanel('Your best life so far: highest score ' + Math.round(best.highest) + '.');
      showBest();
    }).catch(function(error) {
      console.warn(kProgram + kBestName + ' cannot be read (' + (error && error.message) + ')');
    });
    return;
  }
  var kPlayingText = 'A life kept by Hollow Orchard plays from its LIFE card. Sound starts after your ' +
                     'first press (a key, a tap or a click): browsers allow sound only then. Escape stops it.';
  showKept(false);
  showPanel(played.video ? 'Making the video' : kPlayingText);
  $('own-life').hidden = false;
  $('open-file').hidden = true;
  if (played.linked && !played.bytes) {
    Module['noInitialRun'] = true;
    addEventListener('load', function() { refuse(kProgram + played.name + ' is not a Hollow Orchard demo'); });
    return;
  }
  var making = null;  // the video being made, when that is what this load does
  if (played.video) {
    hollowVideoPage.choose(played.video);
    Module['arguments'] = hollowVideoPage.gameArguments(kLivesFolder + played.name, played.video);
    making = hollowVideoPage.follow(function(text) { $('life-text').textContent = text; }, function() {
      // As Escape: the game hears the player stop it.
      stopped = true;
      Module['hollowKey'](hollowFacts.quitKeys[0], true);
      Module['hollowKey'](hollowFacts.quitKeys[0], false);
    }, function(text) { $('life-text').textContent = text; });
  } else {
    Module['arguments'] = ['--play', kLivesFolder + played.name];
    // Offered once the game has taken the demo: its first line comes after the reader
    // accepted it (one it refuses says only why, and ends).
    var plainPrint = Module['print'];
    var offered = false;
    Module['print'] = function(line) {
      if (!offered) {
        offered = true;
        played.taken.then(function(bytes) {
          hollowVideoPage.offer(function(scale) { saveAsVideo(bytes, played.name, scale); });
        }, function() {});
      }
      plainPrint(line);
    };
  }
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    addRunDependency('hollow-life');
    played.taken.then(function(bytes) {
      FS.mkdirTree(kLivesFolder);
      FS.writeFile(kLivesFolder + played.name, bytes);
      removeRunDependency('hollow-life');
    }, function(error) {
      refuse(kProgram + played.name + ' cannot be read (' + (error && error.message) + ')');
    });
  });

  // While the game runs what comes before the LIFE card unseen, it says how far it is
  // (a percentage), and null once the card is shown; only a wait longer than a moment
  // is shown.
  var finding = null;
  var showFinding = function() {
    if (finding && finding.shown) $('life-text').textContent = 'Finding the LIFE card: ' + finding.percent + ' %';
  };
  Module['hollowFinding'] = function(percent) {
    if (percent === null) {
      if (finding) {
        clearTimeout(finding.timer);
        if (finding.shown) $('life-text').textContent = kPlayingText;
      }
      finding = null;
      return;
    }
    if (!finding) {
      finding = {shown: false};
      finding.timer = setTimeout(function() {
        if (!finding) return;
        finding.shown = true;
        showFinding();
      }, kFindingShownAfterMs);
    }
    finding.percent = percent;
    showFinding();
  };

  // The game names the file by the path it was given: the player knows it without the folder.
  var lines = [];
  var plainPrintErr = Module['printErr'];
  Module['printErr'] = function(line) {
    if (line.indexOf(kProgram + kLivesFolder) === 0) line = kProgram + line.substring((kProgram + kLivesFolder).length);
    if (line.indexOf(kProgram) === 0) lines.push(line);
    plainPrintErr(line);
  };
  var stopped = false;
  addEventListener('keydown', function(event) { if (hollowFacts.quitKeys.indexOf(event.keyCode) >= 0) stopped = true; }, true);
  Module['onExit'] = function(code) {
    Module['hollowFinding'](null);
    var lastLine = lines[lines.length - 1];
    if (making) {
      if (making.end()) {
        // The life itself is offered again beside its video.
        played.taken.then(function(bytes) {
          kept = bytes;
          showKept(true);
        }, function() {});
        return;
      }
      if (stopped) {
        Module['hollowNotice']('You stopped the video before its end: nothing was kept.', true);
      } else {
        Module['hollowNotice'](lastLine || (kProgram + played.name + ' could not be made into a video (exit code ' + code + ')'), true);
      }
    } else if (code !== 0) {
      // The last line says why: one said earlier (a frame held too long) only told.
      hollowVideoPage.offer(null);
      Module['hollowNotice'](lastLine || (kProgram + played.name + ' could not be played (exit code ' + code + ')'), true);
    } else {
      Module['hollowNotice'](stopped ? 'You stopped this life before its end.' : 'This life has played to its end.', true);
    }
    $('again').textContent = 'Live your own';
    $('own-life').hidden = true;
  };
})();
