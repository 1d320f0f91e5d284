# Assembles a ready game folder as a release ships it: the game program and
# its launcher, the framework's demo program, the plain settings files, the
# other configuration files in their enciphered form (name + "e"), generated
# pictures and sounds, the DejaVu fonts, and a desktop entry with its icon
# that starts the launcher.
# Variables: SRC (data/demo), OUT (the game folder), ENGINE (the game),
# FWDEMO (the framework's demo program), LAUNCHER, CFGCRYPT, MKIMAGE,
# MKSOUND, FONTS (the DejaVu folder), EMOJI (the colour emoji font),
# PNGTOJ2K (the JPEG 2000 converter). The pictures the picture tool composes
# are described in SRC/art; the sources' licences are SRC/SOURCES.txt, which
# the folder ships.
#
# OUT is a symbolic link to the folder. A new folder is assembled whole
# beside the last one, in ".NAME-versions" next to OUT, and the link is
# turned to it in one rename: a program or a test that reads the game folder
# while a build assembles it sees the last folder or the new one, whole,
# never half of one. The folder before stays for a reader still in it; older
# ones and what a failed assembly left go.
set(FINAL "${OUT}")
get_filename_component(_parent "${FINAL}" DIRECTORY)
get_filename_component(_name "${FINAL}" NAME)
set(_versions ".${_name}-versions")
set(_previous "")
if(IS_SYMLINK "${FINAL}")
  file(READ_SYMLINK "${FINAL}" _previous)
  get_filename_component(_previous "${_previous}" NAME)
endif()
file(MAKE_DIRECTORY "${_parent}/${_versions}")
file(GLOB _old RELATIVE "${_parent}/${_versions}" "${_parent}/${_versions}/*")
foreach(_v IN LISTS _old)
  if(NOT _v STREQUAL _previous)
    file(REMOVE_RECURSE "${_parent}/${_versions}/${_v}")
  endif()
endforeach()
string(TIMESTAMP _stamp "%Y%m%d-%H%M%S")
string(RANDOM LENGTH 8 _tag)
set(_version "${_stamp}-${_tag}")
set(OUT "${_parent}/${_versions}/${_version}")
file(MAKE_DIRECTORY "${OUT}/cfg" "${OUT}/images" "${OUT}/sounds" "${OUT}/music" "${OUT}/fonts")
file(COPY "${ENGINE}" "${LAUNCHER}" DESTINATION "${OUT}")
if(FWDEMO)
  file(COPY "${FWDEMO}" DESTINATION "${OUT}")
endif()

# Read plain by the framework: game.cfg, the fonts and the theme.
foreach(plain game.cfg cfg/fonts.cfg cfg/skin.cfg)
  configure_file("${SRC}/${plain}" "${OUT}/${plain}" COPYONLY)
endforeach()
# Every other configuration file, sub-folders (animation scripts, tooltips)
# included, goes in enciphered only: the game reads the twin "name.cfge".
file(GLOB_RECURSE twins RELATIVE "${SRC}" "${SRC}/cfg/*.cfg")
list(REMOVE_ITEM twins cfg/fonts.cfg cfg/skin.cfg)
include("${CMAKE_CURRENT_LIST_DIR}/SearchLayout.cmake")
foreach(twin ${twins})
  get_filename_component(dir "${OUT}/${twin}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  # A search layout gets the count of its elements (SearchLayout.cmake).
  set(plain "${SRC}/${twin}")
  if(twin MATCHES "^cfg/animations/Search/[^/]+/layout\\.cfg$")
    set(plain "${OUT}/${twin}")
    fw_counted_layout("${SRC}/${twin}" "${plain}")
  endif()
  execute_process(COMMAND "${CFGCRYPT}" encrypt "${plain}" "${OUT}/${twin}e"
                  RESULT_VARIABLE rc)
  if(NOT plain STREQUAL "${SRC}/${twin}")
    file(REMOVE "${plain}")
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cfgcrypt failed on ${twin}")
  endif()
endforeach()

# The picture tool draws colour emoji and text from these fonts.
set(ENV{MKIMAGE_EMOJI} "${EMOJI}")
set(ENV{MKIMAGE_FONTS} "${FONTS}")
set(ART "${SRC}/art")
configure_file("${SRC}/SOURCES.txt" "${OUT}/SOURCES.txt" COPYONLY)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()
run("${MKIMAGE}" "${OUT}/images/background.png" background 800 600)
# The menu's and the splash's sparkles: a pale gold star that turns and whose
# glow pulses from frame to frame (a plain disc read as a yellow dot).
run("${MKIMAGE}" "${OUT}/images/sparkle.png" star 48 8 255 225 120)
run("${MKIMAGE}" "${OUT}/images/cursor_arrow.png" cursor arrow 32 1)
run("${MKIMAGE}" "${OUT}/images/cursor_hand.png" cursor hand 32 1)
run("${MKIMAGE}" "${OUT}/images/cursor_wait.png" cursor wait 32 8)
run("${MKIMAGE}" "${OUT}/images/icon.png" sheet 32 1 220 120 40)
run("${MKIMAGE}" "${OUT}/images/button.png" button 160 44 60 110 200)
run("${MKIMAGE}" "${OUT}/images/panel.png" panel 240 160 40 50 90)
run("${MKIMAGE}" "${OUT}/images/orb.png" sheet 32 8 140 210 255)
# The game's splash: the animation's two backgrounds, its sprites, the
# splash page, the missing-file picture and the window icon.
run("${MKIMAGE}" "${OUT}/images/splash_anim.png" splash 800 600 120 70 170 glass)
run("${MKIMAGE}" "${OUT}/images/splash_anim2.png" splash 800 600 40 130 140 rays)
run("${MKIMAGE}" "${OUT}/images/splash_page1.png" splash 800 600 190 140 60 dots)
run("${MKIMAGE}" "${OUT}/images/splash_star.png" star 64 8 255 210 90)
run("${MKIMAGE}" "${OUT}/images/splash_orb.png" sheet 64 8 120 190 255)
run("${MKIMAGE}" "${OUT}/images/no_file_indicator.png" missing 64 64)
run("${MKIMAGE}" "${OUT}/images/gameicon.gif" star 32 1 255 210 90)
run("${MKIMAGE}" "${OUT}/images/dialog_back.png" tile 400 300 40 60 100)
run("${MKIMAGE}" "${OUT}/images/dialog_ok.png" button 100 32 60 160 80)
run("${MKIMAGE}" "${OUT}/images/dialog_cancel.png" button 100 32 170 70 70)
run("${MKIMAGE}" "${OUT}/images/dialog_check.png" checkbox 18)
# The dialog built from "cfg/ddemo.cfg": its nine tiles, radio buttons and slider.
run("${MKIMAGE}" "${OUT}/images/dialog_tiles.png" tiles 16 46 70 120)
run("${MKIMAGE}" "${OUT}/images/dialog_radio.png" radio 18)
run("${MKIMAGE}" "${OUT}/images/slider_on.png" panel 180 12 90 160 230)
run("${MKIMAGE}" "${OUT}/images/slider_off.png" panel 180 12 40 50 70)
run("${MKIMAGE}" "${OUT}/images/slider_knob.png" knob 20 230 230 240)
run("${MKIMAGE}" "${OUT}/dorsaquell.png" icon 128)
# The sparkle of a found item in a search scene.
run("${MKIMAGE}" "${OUT}/images/found_sparkle.png" sheet 40 8 255 245 190)
# The in-game menu's buttons.
run("${MKIMAGE}" "${OUT}/images/menu_main.png" label 200 30 70 90 150 "MAIN MENU")
run("${MKIMAGE}" "${OUT}/images/ingame_options.png" label 200 30 70 90 150 OPTIONS)
run("${MKIMAGE}" "${OUT}/images/ingame_rules.png" label 200 30 70 90 150 RULES)
run("${MKIMAGE}" "${OUT}/images/menu_scores.png" label 200 30 70 90 150 "HIGH SCORES")
run("${MKIMAGE}" "${OUT}/images/menu_new.png" label 200 30 70 90 150 "NEW GAME")
run("${MKIMAGE}" "${OUT}/images/menu_resume.png" label 200 30 60 150 80 RESUME)
run("${MKIMAGE}" "${OUT}/images/ingame_quit.png" label 200 30 170 70 70 QUIT)
# The picture over everything while the game changes screens.
run("${MKIMAGE}" "${OUT}/images/loading_splash.png" caption 800 600 30 40 70 LOADING)
# The sparkle a hint bursts out of its item: gold, so that it stands out on
# sky, lawn and water alike.
run("${MKIMAGE}" "${OUT}/images/hint_sparkle.png" star 28 1 255 190 20)
# The main menu: its background, labelled button strips, the logos and the
# Yes and No of its dialogs.
run("${MKIMAGE}" "${OUT}/images/menu_background.png" splash 800 600 36 70 120 rays)
run("${MKIMAGE}" "${OUT}/images/menu_play.png" label 240 48 60 150 80 PLAY)
run("${MKIMAGE}" "${OUT}/images/menu_relaxed.png" label 240 48 60 130 150 RELAXED)
run("${MKIMAGE}" "${OUT}/images/menu_player.png" label 240 48 70 110 200 PLAYER)
run("${MKIMAGE}" "${OUT}/images/menu_options.png" label 240 48 70 110 200 OPTIONS)
run("${MKIMAGE}" "${OUT}/images/menu_rules.png" label 240 48 70 110 200 RULES)
run("${MKIMAGE}" "${OUT}/images/menu_quit.png" label 240 48 170 70 70 QUIT)
run("${MKIMAGE}" "${OUT}/images/menu_update.png" label 160 40 200 140 40 UPDATE)
run("${MKIMAGE}" "${OUT}/images/logo_host.png" label 120 40 110 80 160 HOST)
run("${MKIMAGE}" "${OUT}/images/logo_shop.png" label 120 40 40 140 120 SHOP)
run("${MKIMAGE}" "${OUT}/images/dialog_yes.png" label 100 32 60 160 80 YES)
run("${MKIMAGE}" "${OUT}/images/dialog_no.png" label 100 32 170 70 70 NO)
# The heads-up left panel: its pictures and buttons, the clock and dollar
# glyphs with their effects, the pet slots' empty look; the menu's logo.
run("${MKIMAGE}" "${OUT}/images/searchui_bg.png" panel 110 600 44 52 86)
run("${MKIMAGE}" "${OUT}/images/searchui_timerbg.png" panel 96 40 20 24 44)
run("${MKIMAGE}" "${OUT}/images/searchui_donationbox.png" panel 96 40 24 44 30)
run("${MKIMAGE}" "${OUT}/images/searchui_evidencecase.png" panel 96 152 90 64 40)
run("${MKIMAGE}" "${OUT}/images/searchui_shelterbtn.png" label 96 38 70 110 200 JOURNAL)
run("${MKIMAGE}" "${OUT}/images/searchui_mapbtn.png" label 96 38 60 150 80 MAP)
run("${MKIMAGE}" "${OUT}/images/searchui_hintbtn.png" label 96 38 200 140 40 HINT)
run("${MKIMAGE}" "${OUT}/images/searchui_menubtn.png" label 96 38 170 70 70 MENU)
run("${MKIMAGE}" "${OUT}/images/timer_font.png" glyphs 14 22 255 230 120 0123456789:)
run("${MKIMAGE}" "${OUT}/images/donation_font.png" glyphs 12 20 150 255 150 0123456789$,)
# The flash of a time penalty beside the level clock (its normal look only).
run("${MKIMAGE}" "${OUT}/images/timer_sfx.png" label 150 40 170 25 25 PENALTY)
run("${MKIMAGE}" "${OUT}/images/donations_sfx.png" star 48 8 255 240 120)
run("${MKIMAGE}" "${OUT}/images/unloaded_visual.png" panel 56 56 30 34 56)
run("${MKIMAGE}" "${OUT}/images/logo_bright.png" label 350 90 230 170 60 "PET RESCUE" 5)
run("${MKIMAGE}" "${OUT}/images/logo_dark.png" label 350 90 70 56 40 "PET RESCUE" 5)
run("${MKIMAGE}" "${OUT}/images/logo_flashlight.png" sheet 90 1 255 250 215)
run("${MKIMAGE}" "${OUT}/images/logo_bg_restore.png" panel 384 4 120 150 200)
# The player and options dialogs: labelled buttons and the list's scroll arrows.
run("${MKIMAGE}" "${OUT}/images/player_ok.png" label 100 32 60 160 80 OK)
run("${MKIMAGE}" "${OUT}/images/player_cancel.png" label 100 32 170 70 70 CANCEL)
run("${MKIMAGE}" "${OUT}/images/player_add.png" label 100 32 70 110 200 ADD)
run("${MKIMAGE}" "${OUT}/images/player_delete.png" label 100 32 170 110 60 DELETE)
run("${MKIMAGE}" "${OUT}/images/player_up.png" label 40 32 70 110 200 UP)
run("${MKIMAGE}" "${OUT}/images/player_down.png" label 40 32 70 110 200 DN)
run("${MKIMAGE}" "${OUT}/images/player_info.png" label 100 32 70 110 200 INFO)
run("${MKIMAGE}" "${OUT}/images/options_friend.png" label 170 32 60 140 170 "TELL A FRIEND")
# The pets of cfg/Pets.cfg: the flyer (a sheet of eight strips, with the
# pet's name, kind, age, description and last-seen place), the picture
# of the flyers and cages, the left panel's small picture and the thumbnail.
foreach(pet
    biscuit:dog:170:120:70
    whiskers:tabbycat:150:150:160
    pepper:floppyrabbit:90:80:80
    nugget:hamster:230:180:90
    mittens:cat:240:240:235
    rusty:dog:190:90:40
    clover:loprabbit:225:215:190
    peanut:hamster:200:150:110
    sunny:bird:245:215:60
    shadow:cat:50:50:60
    bandit:dog:110:100:90
    kiwi:bird:110:190:90
  )
  string(REPLACE ":" ";" pet "${pet}")
  list(GET pet 0 id)
  list(GET pet 1 kind)
  list(SUBLIST pet 2 3 rgb)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_full.png" flyer 400 300 "${SRC}/cfg/Pets.cfg" ${id}
      ${rgb} ${kind})
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_normal.png" pet 120 120 ${rgb} ${kind} plain)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_small.png" pet 64 64 ${rgb} ${kind} plain)
  run("${MKIMAGE}" "${OUT}/images/pet_${id}_thumb.png" pet 40 40 ${rgb} ${kind} plain)
endforeach()
# The search scenes: each location's pictures drawn as PNG, then converted to
# JPEG 2000 (the game reads a ".png" name of a location as its ".jp2" twin);
# and the placeholder of a scenery picture still loading.
function(search_picture location name)
  set(dir "${OUT}/images/Search/${location}")
  file(MAKE_DIRECTORY "${dir}")
  run("${MKIMAGE}" "${dir}/${name}.png" ${ARGN})
  # In tiles: the game decodes a tiled picture one tile at a time, in a
  # fraction of the memory of the whole picture's planes.
  run("${PNGTOJ2K}" "${dir}/${name}.png" "${dir}/${name}.jp2" --tile 256)
  file(REMOVE "${dir}/${name}.png")
endfunction()
if(PNGTOJ2K)
  search_picture(Park back compose "${ART}/park.txt" back)
  search_picture(Park bench compose "${ART}/park.txt" bench)
  search_picture(Park hedge compose "${ART}/park.txt" hedge)
  search_picture(Park shrub compose "${ART}/park.txt" shrub)
  search_picture(Park key compose "${ART}/park.txt" key)
  search_picture(Park ball compose "${ART}/park.txt" ball)
  search_picture(Park ball2 compose "${ART}/park.txt" ball2)
  search_picture(Park star compose "${ART}/park.txt" star)
  search_picture(Park cup compose "${ART}/park.txt" cup)
  search_picture(Park collar compose "${ART}/park.txt" collar)
  search_picture(Park pouch compose "${ART}/park.txt" pouch)
  search_picture(Harbour back compose "${ART}/harbour.txt" back)
  search_picture(Harbour boat compose "${ART}/harbour.txt" boat)
  search_picture(Harbour crates compose "${ART}/harbour.txt" crates)
  search_picture(Harbour net compose "${ART}/harbour.txt" net)
  search_picture(Harbour anchor compose "${ART}/harbour.txt" anchor)
  search_picture(Harbour rope compose "${ART}/harbour.txt" rope)
  search_picture(Harbour shell compose "${ART}/harbour.txt" shell)
  search_picture(Harbour tag compose "${ART}/harbour.txt" tag)
  search_picture(Market back compose "${ART}/market.txt" back)
  search_picture(Market stall compose "${ART}/market.txt" stall)
  search_picture(Market baskets compose "${ART}/market.txt" baskets)
  search_picture(Market apple compose "${ART}/market.txt" apple)
  search_picture(Market coin compose "${ART}/market.txt" coin)
  search_picture(Market scarf compose "${ART}/market.txt" scarf)
  search_picture(Market bell compose "${ART}/market.txt" bell)
  search_picture(Market leash compose "${ART}/market.txt" leash)
  search_picture(Market cloth compose "${ART}/market.txt" cloth)
endif()
# The animated items, read through the image cache as PNG (cfg/images.cfg,
# groups "Market" and "Harbour"): the market's bell with its eight-frame
# swing, the cloth and the leash; the harbour's net.
file(MAKE_DIRECTORY "${OUT}/images/Search/Market" "${OUT}/images/Search/Harbour")
run("${MKIMAGE}" "${OUT}/images/Search/Market/bell_swing.png" compose "${ART}/market.txt" bell_swing)
run("${MKIMAGE}" "${OUT}/images/Search/Market/cloth_anim.png" compose "${ART}/market.txt" cloth)
run("${MKIMAGE}" "${OUT}/images/Search/Market/leash_anim.png" compose "${ART}/market.txt" leash)
run("${MKIMAGE}" "${OUT}/images/Search/Harbour/net_anim.png" compose "${ART}/harbour.txt" net)
# The cut-scene screen: its page buttons and the case-file pages (a cork
# board, the headers and footer, four pins and the closed-case stamp).
run("${MKIMAGE}" "${OUT}/images/cs_prev_button.png" label 120 44 70 110 200 BACK)
run("${MKIMAGE}" "${OUT}/images/cs_next_button.png" label 120 44 60 150 80 NEXT)
run("${MKIMAGE}" "${OUT}/images/case_background.png" splash 800 600 150 105 60 dots)
run("${MKIMAGE}" "${OUT}/images/case_missing_header.png" caption 400 60 180 45 40 "MISSING PET")
run("${MKIMAGE}" "${OUT}/images/case_found_header.png" caption 400 60 50 140 70 "PET FOUND")
run("${MKIMAGE}" "${OUT}/images/case_footer.png" caption 400 50 60 80 140 "CASE FILE")
run("${MKIMAGE}" "${OUT}/images/case_tack1.png" pin 28 210 40 40)
run("${MKIMAGE}" "${OUT}/images/case_tack2.png" pin 28 40 90 210)
run("${MKIMAGE}" "${OUT}/images/case_tack3.png" pin 28 230 190 40)
run("${MKIMAGE}" "${OUT}/images/case_tack4.png" pin 28 40 170 80)
run("${MKIMAGE}" "${OUT}/images/case_closed_stamp.png" stamp 196 72 200 30 30 "CASE CLOSED" -6)
run("${MKIMAGE}" "${OUT}/images/case_flyer_found.png" caption 260 44 50 140 70 FOUND)
# The map screen's tabs, pages and location buttons, and the journal's book
# and buttons.
run("${MKIMAGE}" "${OUT}/images/map_tab_mask.png" panel 160 40 255 255 255)
run("${MKIMAGE}" "${OUT}/images/map_tab_town.png" maptabs 160 40 150 110 60 TOWN)
run("${MKIMAGE}" "${OUT}/images/map_tab_harbour.png" maptabs 160 40 60 110 160 HARBOUR)
run("${MKIMAGE}" "${OUT}/images/map_page_town.png" townmap 690 600 park 40)
run("${MKIMAGE}" "${OUT}/images/map_page_harbour.png" townmap 690 600 harbour 40)
run("${MKIMAGE}" "${OUT}/images/map_loc_park.png" label 140 40 60 150 70 PARK)
run("${MKIMAGE}" "${OUT}/images/map_loc_market.png" label 140 40 190 110 50 MARKET)
run("${MKIMAGE}" "${OUT}/images/map_loc_harbour.png" label 140 40 50 100 170 HARBOUR)
# The book's ruled lines: every 19th row from 70 to 507, under the lines of
# cfg/journal.cfg's texts.
run("${MKIMAGE}" "${OUT}/images/journal_bg.png" book 800 600 70 19 507)
run("${MKIMAGE}" "${OUT}/images/journal_prev.png" label 100 36 120 80 50 PREV)
run("${MKIMAGE}" "${OUT}/images/journal_next.png" label 100 36 120 80 50 NEXT)
run("${MKIMAGE}" "${OUT}/images/journal_close.png" label 100 36 70 110 60 MAP)
# The rules, tell-a-friend and high-score dialogs: the rules' page strip
# and buttons, the send button, and the high-score panel with its buttons.
run("${MKIMAGE}" "${OUT}/images/rules_pages.png" compose "${ART}/rules.txt" rules_pages)
run("${MKIMAGE}" "${OUT}/images/dialog_done.png" label 100 32 60 160 80 DONE)
run("${MKIMAGE}" "${OUT}/images/dialog_next.png" label 100 32 70 110 200 NEXT)
run("${MKIMAGE}" "${OUT}/images/dialog_prev.png" label 100 32 70 110 200 BACK)
run("${MKIMAGE}" "${OUT}/images/dialog_send.png" label 100 32 60 160 80 SEND)
run("${MKIMAGE}" "${OUT}/images/dialog_close.png" label 100 32 170 70 70 CLOSE)
run("${MKIMAGE}" "${OUT}/images/dialog_ok8.png" label 100 32 60 160 80 OK)
# The game's confirmations and result dialogs: OK and CANCEL with their labels.
run("${MKIMAGE}" "${OUT}/images/dialog_ok_label.png" label 100 32 60 160 80 OK)
run("${MKIMAGE}" "${OUT}/images/dialog_cancel_label.png" label 100 32 170 70 70 CANCEL)
run("${MKIMAGE}" "${OUT}/images/highscores_back.png" panel 520 400 40 60 110)
run("${MKIMAGE}" "${OUT}/images/highscores_clear.png" label 120 36 170 120 50 CLEAR)
run("${MKIMAGE}" "${OUT}/images/highscores_close.png" label 120 36 170 70 70 CLOSE)
# The entry names the folder by its lasting name, the link.
set(INTO "${OUT}")
set(OUT "${FINAL}")
include("${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake")
set(OUT "${INTO}")
run("${MKSOUND}" "${OUT}/sounds/click.ogg" --wave square --hz 880 --ms 60)
run("${MKSOUND}" "${OUT}/sounds/cheat.ogg" --wave triangle --hz 440 --to 1760 --ms 300)
# Typing: a character typed into a text input, and the enter-name dialog's
# key click (its "playclick" switch).
run("${MKSOUND}" "${OUT}/sounds/typeclick.ogg" --wave square --hz 2000 --ms 25 --release 15 --amp 0.25)
run("${MKSOUND}" "${OUT}/sounds/keyclick.ogg" --wave square --hz 1500 --ms 30 --release 20 --amp 0.25)
run("${MKSOUND}" "${OUT}/music/splash.ogg" --wave sine --hz 220 --to 330 --ms 8000 --attack 500
    --release 1500 --amp 0.25 --quality 0.2)
run("${MKSOUND}" "${OUT}/sounds/chime.ogg" --wave sine --hz 660 --to 990 --ms 400)
run("${MKSOUND}" "${OUT}/sounds/found.ogg" --wave triangle --hz 990 --to 1480 --ms 250)
run("${MKSOUND}" "${OUT}/music/menu.ogg" --wave triangle --hz 262 --to 392 --ms 8000 --attack 600
    --release 1500 --amp 0.2 --quality 0.2)
# The heads-up sounds and the music of the game screens (the map's and a
# search's are playlists of two tracks).
run("${MKSOUND}" "${OUT}/sounds/score.ogg" --wave square --hz 1320 --ms 35)
# A time penalty: a falling buzz, longer and louder than a wrong click.
run("${MKSOUND}" "${OUT}/sounds/time_deduction.ogg" --wave square --hz 440 --to 110 --ms 700 --amp 0.45)
# The search screen in play: hint, wrong click, win, loss; the market's bell
# and cloth.
run("${MKSOUND}" "${OUT}/sounds/hint.ogg" --wave sine --hz 1200 --to 1800 --ms 300)
run("${MKSOUND}" "${OUT}/sounds/wrong_item.ogg" --wave square --hz 180 --ms 90)
run("${MKSOUND}" "${OUT}/sounds/win.ogg" --wave triangle --hz 523 --to 1046 --ms 700)
run("${MKSOUND}" "${OUT}/sounds/lose.ogg" --wave triangle --hz 392 --to 130 --ms 800)
run("${MKSOUND}" "${OUT}/sounds/bell.ogg" --wave sine --hz 1568 --to 1480 --ms 700 --release 500)
run("${MKSOUND}" "${OUT}/sounds/cloth.ogg" --wave noise --ms 300 --attack 60 --release 180 --amp 0.3)
run("${MKSOUND}" "${OUT}/music/map1.ogg" --wave sine --hz 196 --to 294 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/map2.ogg" --wave triangle --hz 294 --to 220 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/journal.ogg" --wave sine --hz 330 --to 262 --ms 6000 --attack 600
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/flyer.ogg" --wave square --hz 220 --to 330 --ms 6000 --attack 300
    --release 1000 --amp 0.12 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/search1.ogg" --wave triangle --hz 175 --to 262 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/search2.ogg" --wave sine --hz 247 --to 165 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/cutscene.ogg" --wave sine --hz 196 --to 247 --ms 6000 --attack 800
    --release 1500 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/unshred.ogg" --wave triangle --hz 262 --to 349 --ms 6000 --attack 300
    --release 1000 --amp 0.15 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/park1.ogg" --wave sine --hz 294 --to 392 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/park2.ogg" --wave triangle --hz 330 --to 247 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/market1.ogg" --wave triangle --hz 220 --to 277 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)
run("${MKSOUND}" "${OUT}/music/market2.ogg" --wave sine --hz 277 --to 208 --ms 6000 --attack 500
    --release 1200 --amp 0.2 --quality 0.2)

# Leaving the map for the journal and back.
run("${MKSOUND}" "${OUT}/sounds/goto.ogg" --wave sine --hz 520 --to 780 --ms 180)

# The two mini-games: the shuffle of the shreds, the flyer card, the cages,
# the backgrounds, the intro bubbles, the pins, the matching results, the solved flyer's header and
# footer, and the result dialogs' next button.
run("${MKSOUND}" "${OUT}/sounds/shuffle.ogg" --wave noise --ms 450 --attack 40 --release 250 --amp 0.3)
run("${MKIMAGE}" "${OUT}/images/mtf_flyer.png" panel 180 240 245 238 215)
run("${MKIMAGE}" "${OUT}/images/mtf_cage.png" cage 130 150 120 80)
run("${MKIMAGE}" "${OUT}/images/mtf_background.png" splash 800 600 70 100 60 dots)
run("${MKIMAGE}" "${OUT}/images/mtf_bubble.png" compose "${ART}/minigames.txt" mtf_bubble)
run("${MKIMAGE}" "${OUT}/images/mtf_pin.png" sheet 24 1 210 50 50)
run("${MKIMAGE}" "${OUT}/images/mtf_right.png" label 200 50 60 160 80 RIGHT)
run("${MKIMAGE}" "${OUT}/images/mtf_wrong.png" label 200 50 170 70 70 WRONG)
run("${MKIMAGE}" "${OUT}/images/utf_background.png" splash 800 600 60 80 110 glass)
run("${MKIMAGE}" "${OUT}/images/utf_bubble.png" compose "${ART}/minigames.txt" utf_bubble)
run("${MKIMAGE}" "${OUT}/images/utf_header.png" label 400 70 60 120 190 FOUND)
run("${MKIMAGE}" "${OUT}/images/utf_footer.png" caption 400 60 60 120 190 "THANK YOU!")

foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
  if(EXISTS "${FONTS}/${font}")
    file(COPY "${FONTS}/${font}" DESTINATION "${OUT}/fonts")
  else()
    message(WARNING "font ${FONTS}/${font} missing (fonts-dejavu-core)")
  endif()
endforeach()

# The folder is whole: the link turns to it. A folder that an older build
# assembled in the link's place goes aside first (it goes with the next
# assembly).
file(TOUCH "${OUT}/.assembled")
if(EXISTS "${FINAL}" AND NOT IS_SYMLINK "${FINAL}")
  file(RENAME "${FINAL}" "${_parent}/${_versions}/${_stamp}-before")
endif()
file(CREATE_LINK "${_versions}/${_version}" "${FINAL}.link-${_tag}" SYMBOLIC)
file(RENAME "${FINAL}.link-${_tag}" "${FINAL}")
