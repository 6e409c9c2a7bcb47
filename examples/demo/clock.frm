<TITLE VALUE="Timer">
<LABEL NAME="ticks" W="200" VALUE="Waiting for the first tick"/>
<BUTTON NAME="stop" VALUE="Stop" W="60"/> <LINK NAME="home" VALUE="Home" URL="?0"/>
