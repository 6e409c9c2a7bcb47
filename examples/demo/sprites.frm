<TITLE VALUE="Sprites">
<IMAGE NAME="logo" X="6" Y="20" SRC="!logo.png" focussable="1"/>
<LABEL NAME="info" X="62" Y="27" W="160" VALUE="Tap the logo"/>
<BUTTON NAME="step" X="8" Y="130" W="50" VALUE="Step"/>
<BUTTON NAME="run" X="72" Y="130" W="50" VALUE="Run"/>
<LINK NAME="home" X="140" Y="134" W="50" VALUE="Home" URL="?0"/>
