<TITLE VALUE="Widgets">
<FRAME NAME="tabs" X="0" Y="20" W="230" H="162" TABBED="1" OBJECTS="treepage,rangepage">
<FRAME NAME="treepage" VALUE="Tree" OBJECTS="stock" W="0" H="0">
<TREE NAME="stock" X="4" Y="50" W="222" H="128">
<FRAME NAME="rangepage" VALUE="Slider and spin" OBJECTS="level,levelnote,boxes,boxnote" W="0" H="0">
<SLIDER NAME="level" X="10" Y="64" W="140" H="20" MIN="0" MAX="100" SNAP="10" VALUE="50">
<LABEL NAME="levelnote" X="158" Y="64" W="72" H="20" VALUE="Level 50">
<SPIN NAME="boxes" X="10" Y="104" W="40" H="20" MIN="0" MAX="50">
<LABEL NAME="boxnote" X="60" Y="104" W="120" H="20" VALUE="0 boxes">
<BUTTON NAME="details" X="4" Y="188" W="90" H="22" VALUE="Details">
<LINK NAME="home" X="160" Y="192" W="60" VALUE="Home" URL="?0">
<LABEL NAME="status" X="4" Y="216" W="222" H="20" VALUE="Tap a node or a tab.">
<FRAME NAME="dlg" X="30" Y="70" W="180" H="90" MODAL="1" OBJECTS="note,done" VALUE="Details" BG="0xFFFF" FG="0">
<TEXT NAME="note" X="40" Y="96" W="160" VALUE="A modal frame">
<BUTTON NAME="done" X="40" Y="126" W="60" H="22" VALUE="Done">
